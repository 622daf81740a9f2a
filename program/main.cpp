/*
 * Starts the program: names the application, installs Qt translations and a dialog prompter that
 * previews through the report preview dialog, plugs every feature's windows into the shared
 * registry, then runs start-up with the default database path, the log-in and the finishing of
 * open entries.
 */
#include "app/db/file/database.h"
#include "app/report/previewdialog.h"
#include "app/shell/orderlyend.h"
#include "app/shell/startup.h"
#include "app/shell/windowregistry.h"
#include "app/ui/dialogprompter.h"
#include "app/ui/qttranslations.h"
#include "login/windows/loginwindow.h"
#include "program/windowset.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavro_仓库管理系统"));
    ui::installQtTranslations(application);
    ui::DialogPrompter prompter(report::showPreviewDialog);
    ui::setPrompter(&prompter);

    program::registerWindows(shell::windows());
    const shell::OrderlyEnd orderlyEnd(shell::windows());
    shell::Startup startup(shell::windows(), {.databasePath = db::Database::defaultPath(),
                                              .pauseMs = 1000,
                                              .logIn = login::showLogIn,
                                              .finishOpenEntries = program::finishOpenEntries});
    const bool loggedIn = startup.run();
    // A failed log-in, or an exit code recorded on the prompter, ends the program before the event
    // loop and returns that code, or 0 when there is none.
    if (!loggedIn || prompter.exitCode())
        return prompter.exitCode().value_or(0);
    return QApplication::exec();
}
