/*
 * Registers the four administration windows in the shell's registry, each under its window name
 * with a factory that builds a new window.
 */
#include "admin/adminwindows.h"

#include "admin/backuprestorewindow.h"
#include "admin/operatorswindow.h"
#include "admin/serversettingswindow.h"
#include "admin/tidywindow.h"
#include "app/shell/windowregistry.h"

namespace admin {

void registerAdminWindows(shell::WindowRegistry& registry,
                          const shell::FinishOpenEntries& finishOpenEntries) {
    registry.add(QStringLiteral("sys_QXSZ"), [] { return new OperatorsWindow; });
    registry.add(QStringLiteral("frmODBCLogon"), [] { return new ServerSettingsWindow; });
    // registry is captured by reference, so it must outlive these factories; finishOpenEntries is
    // held by value.
    registry.add(QStringLiteral("sYS_ReS_BaK"), [&registry, finishOpenEntries] {
        return new BackupRestoreWindow(registry, finishOpenEntries);
    });
    registry.add(QStringLiteral("Sys_XTYh"), [&registry] { return new TidyWindow(registry); });
}

} // namespace admin
