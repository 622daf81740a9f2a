/*
 * Registers the operators, server-settings, backup/restore and tidy windows in the shell's
 * registry, each under its window name with a factory that builds a new window per call.
 */
#include "admin/windows/adminwindows.h"

#include "admin/windows/backuprestorewindow.h"
#include "admin/windows/operatorswindow.h"
#include "admin/windows/serversettingswindow.h"
#include "admin/windows/tidywindow.h"
#include "app/shell/windowregistry.h"

namespace admin {

void registerAdminWindows(shell::WindowRegistry& registry,
                          const shell::FinishOpenEntries& finishOpenEntries) {
    registry.add(QStringLiteral("sys_QXSZ"), [] { return new OperatorsWindow; });
    registry.add(QStringLiteral("frmODBCLogon"), [] { return new ServerSettingsWindow; });
    // finishOpenEntries is copied into the factory, while registry is captured by reference and
    // must outlive it.
    registry.add(QStringLiteral("sYS_ReS_BaK"), [&registry, finishOpenEntries] {
        return new BackupRestoreWindow(registry, finishOpenEntries);
    });
    registry.add(QStringLiteral("Sys_XTYh"), [&registry] { return new TidyWindow(registry); });
}

} // namespace admin
