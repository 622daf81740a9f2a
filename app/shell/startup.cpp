#include "app/shell/startup.h"

#include "app/appcontext.h"
#include "app/companyvalues.h"
#include "app/db/start/openatstart.h"
#include "app/db/statements/dberror.h"
#include "app/shell/mainwindow.h"
#include "app/shell/splashwindow.h"
#include "app/shell/windowregistry.h"
#include "app/ui/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

namespace shell {

Startup::Startup(WindowRegistry& registry, Options options)
    : m_registry(registry), m_options(std::move(options)) {}

Startup::~Startup() = default;

bool Startup::run() {
    SplashWindow splash;
    splash.show();
    // Painted now: the steps below do not return to the event loop. The window system may take a
    // moment to map the window, so wait (briefly) until it is on screen.
    QElapsedTimer mapping;
    mapping.start();
    do
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    while (splash.windowHandle() && !splash.windowHandle()->isExposed() && mapping.elapsed() < 1000);
    splash.repaint();

    try {
        db::openAtStart(m_options.databasePath);
        app::readCompanyValues(app::context());
    } catch (const db::DatabaseInUse& inUse) {
        ui::stop(&splash, inUse.description());
        ui::prompter().exitProcess(1);
        return false;
    } catch (const db::DbError& error) {
        ui::failure(&splash, QStringLiteral("无法使用数据库 %1：%2")
                                 .arg(QDir::toNativeSeparators(m_options.databasePath), error.description()));
        ui::prompter().exitProcess(1);
        return false;
    }
    // What a crash left open is finished before anyone works. An entry that cannot be finished stays
    // recorded (its document out of the stock totals) and is said, and the start goes on: a clerk puts
    // it right in its window. Only a journal that cannot be read at all ends the program.
    if (m_options.finishOpenEntries) {
        db::FinishedEntries finished;
        try {
            finished = m_options.finishOpenEntries(db::Finishing::AtStart);
        } catch (const db::DbError& error) {
            ui::failure(
                &splash,
                QStringLiteral("上次没有完成的录入无法恢复，系统不能启动：%1").arg(error.description()));
            ui::prompter().exitProcess(1);
            return false;
        }
        tellFinishedEntries(&splash, finished);
    }

    // The splash stays up, and input waits, for a moment.
    QThread::msleep(m_options.pauseMs);

    m_main = std::make_unique<MainWindow>(m_registry);
    splash.close();
    m_main->show();
    return m_options.logIn(*m_main);
}

void registerShellWindows(WindowRegistry& registry) {
    registry.add(QStringLiteral("frmSplash"), [] { return new SplashWindow; });
}

} // namespace shell
