/*
 * Builds the main window: its tool bands, a painted work area as the central widget, and a clock
 * timer that fires every half second. Every resize, move and show recomputes the work area in
 * twips from the frame and the bands, then publishes it with setCurrentFrame; function windows
 * read that frame when they place themselves. Tool clicks arrive by the tool's object name and are
 * routed through the tool table. A click either opens a registry window, asks the exit question or
 * shows the welcome box. Both the exit tool and the close box end the process through endProcess,
 * which first has the registry drop every open change.
 */
#include "app/shell/mainwindow.h"

#include "app/db/statements/dberror.h"
#include "app/shell/changeguard.h"
#include "app/shell/tooltable.h"
#include "app/shell/windowregistry.h"
#include "app/ui/prompter.h"
#include "app/ui/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace shell {
namespace {

// The work area's background picture.
class WorkArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Fills the area with a diagonal gradient and centres a bold, half-transparent title. Its
    // pixel size follows the height: 600 pixels high gives 50, and below 192 pixels the 16-pixel
    // floor holds.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient shade(0, 0, width(), height());
        shade.setColorAt(0, QColor(226, 234, 244));
        shade.setColorAt(1, QColor(176, 196, 222));
        painter.fillRect(rect(), shade);
        QFont mark = font();
        mark.setPixelSize(qMax(16, height() / 12));
        mark.setBold(true);
        painter.setFont(mark);
        painter.setPen(QColor(255, 255, 255, 190));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Tavro 仓库管理系统"));
    }
};

} // namespace

MainWindow::MainWindow(WindowRegistry& registry, QWidget* parent)
    : QMainWindow(parent), m_registry(registry), m_bands(new bands::ActiveBar(this)) {
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("Tavro_仓库管理系统 VER2004+"));

    // The bands are built and attached before anything reads them; toolbarHeight and layOut look
    // up bands Band4 and Band6 in them.
    buildBands(*m_bands);
    m_bands->attachTo(this);
    // Clicks reach toolClick through the tool's object name, the same path a caller naming a tool
    // takes.
    connect(m_bands, &bands::ActiveBar::toolClick, this,
            [this](bands::Tool* tool) { toolClick(tool->objectName()); });

    m_picture = new WorkArea(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    setCentralWidget(m_picture);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Ticking twice a second keeps the clock caption no more than half a second behind the time it
    // shows.
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &MainWindow::tick);
    m_timer->start();

    // The window starts on the primary screen's available area and is then maximised. Without a
    // primary screen, only the maximised state applies.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    // A frame is published already at construction; show, resize and move publish it again.
    layOut();
}

double MainWindow::toolbarHeight() const {
    return m_bands->band(QStringLiteral("Band4"))->height();
}

void MainWindow::layOut() {
    // The frame size is converted to twips because layoutWorkArea works in twips. Band6's width is
    // taken as the side bar.
    m_workArea = layoutWorkArea(ui::toTwips(frameGeometry().width()), ui::toTwips(frameGeometry().height()),
                                toolbarHeight(), m_bands->band(QStringLiteral("Band6"))->width());
    // This published frame is what place() reads. Its origin is the frame's top-left corner in
    // screen pixels.
    setCurrentFrame({m_workArea, float(toolbarHeight()), frameGeometry().topLeft()});
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layOut();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    layOut();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    layOut();
}

void MainWindow::toolClick(const QString& name) {
    // A tool the operator's rights switched off does nothing, whatever pressed it.
    const ToolDesign* design = findTool(name);
    // A name the tool table does not know, or a design whose tool is not found in the bands, gives
    // no tool and ends here.
    const bands::Tool* tool = design ? lookUp(*m_bands, *design) : nullptr;
    if (!tool || !tool->isEnabled())
        return;
    switch (design->command) {
    case Command::OpenWindow:
        // A window that cannot load is reported; the rest of the system runs on.
        try {
            // A DbError while opening is shown in a failure box, and the main window carries on.
            m_registry.open(QLatin1String(design->target));
        } catch (const db::DbError& error) {
            ui::failure(this, error.description());
        }
        break;
    case Command::ExitQuestion:
        // Only Yes goes on to endProcess; No leaves everything as it was.
        if (ui::prompter().ask(this, {ui::systemTitle(), QStringLiteral("是否退出系统？"),
                                      ui::Icon::Information, ui::Buttons::YesNo}) == ui::Answer::Yes)
            endProcess();
        break;
    case Command::Welcome:
        ui::information(this, QStringLiteral("欢迎使用《Tavro仓库管理系统2004版》！"));
        break;
    case Command::None:
        break;
    }
}

void MainWindow::endProcess() {
    // A window whose change could not be dropped (the file turned read-only, a full disk) has shown why.
    // The clerk may still leave: the next start finishes what was left open.
    if (!m_registry.abandonChanges() &&
        !ui::question(this, unfinishedChangeQuestion(QStringLiteral("退出系统"))))
        return;
    // This is reached either when every change was dropped or when the clerk chose to leave
    // anyway; the exit code is 0 in both cases.
    ui::prompter().exitProcess(0);
}

void MainWindow::tick() {
    // Writes the prompter's current time, as hours, minutes and seconds, into tool Tool39 on band
    // Band4.
    m_bands->band(QStringLiteral("Band4"))
        ->tool(QStringLiteral("Tool39"))
        ->setCaption(ui::prompter().now().toString(QStringLiteral("HH:mm:ss")));
}

// The close box never closes the window itself: Yes ends the whole process.
void MainWindow::closeEvent(QCloseEvent* event) {
    // The event is ignored before asking, so the window itself never closes here; leaving happens
    // through endProcess or not at all.
    event->ignore();
    if (ui::question(this, QStringLiteral("是否真的退出系统？")))
        endProcess();
}

} // namespace shell
