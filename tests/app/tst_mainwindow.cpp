/*
 * Checks the main window's tools and menus: what each tool opens through the window registry, the
 * questions asked on leaving, the welcome message, the clock, and the geometry given to placed
 * windows. Each test builds a fresh scripted prompter, a registry holding the shell windows plus a
 * ChangingWindow factory under CK_cprk_Djb, and a shown main window over that registry.
 * ChangingWindow is always mid-change and reports each abandon request through a counter the test
 * owns. Messages, answers and exit codes go through the prompter, which the tests read back.
 */
#include "app/bands/activebar.h"
#include "app/db/statements/dberror.h"
#include "app/shell/changeguard.h"
#include "app/shell/mainwindow.h"
#include "app/shell/placement.h"
#include "app/shell/startup.h"
#include "app/shell/windowregistry.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

// A window in the middle of a change, as a document window would be.
class ChangingWindow : public QWidget, public shell::ChangeGuard {
public:
    // Counts through a pointer into the test, since the registry creates and deletes the window;
    // the line edit shows whether a reopened window kept its text.
    explicit ChangingWindow(int* abandoned) : m_abandoned(abandoned) { new QLineEdit(this); }
    bool isChanging() const override { return true; }
    // Counts every request and answers canDrop; false makes leaving ask about the unfinished
    // change.
    bool abandonChange() override {
        ++*m_abandoned;
        return canDrop;
    }
    bool canDrop = true;

private:
    int* m_abandoned;
};

// A way of leaving the program, the answer to its question, and the question asked.
struct Leaving {
    QString how = {}; // the tool clicked, or "close" for the window's close box
    ui::Answer answer = ui::Answer::No;
    QString question = {};
    ui::Icon icon = ui::Icon::None;
};

} // namespace

// Lets QTest carry Leaving in a data column.
Q_DECLARE_METATYPE(Leaving)

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init();
    void cleanup();
    void showsItsBands();
    void toolOpensItsWindowOnce();
    void toolsThatOpenNothing_data();
    void toolsThatOpenNothing();
    void bothVersionToolsOpenTheSameWindow();
    void windowThatCannotLoadIsReported();
    void leaving_data();
    void leaving();
    void exitAfterAnEditThatCannotBeDropped_data();
    void exitAfterAnEditThatCannotBeDropped();
    void welcomeMessage();
    void clockShowsTheTimeOfDay();
    void workArea();
    void placement_data();
    void placement();
    void placedWindowUsesTheWorkAreaAsLastLaidOut();

private:
    void click(const QString& tool);

    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<shell::WindowRegistry> m_registry;
    std::unique_ptr<shell::MainWindow> m_main;
    int m_created = 0;
    int m_abandoned = 0;
};

void TestMainWindow::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_registry = std::make_unique<shell::WindowRegistry>();
    m_created = 0;
    m_abandoned = 0;
    // Counts creations so that the tests can tell a reused window from a new one.
    m_registry->add("CK_cprk_Djb", [this] {
        ++m_created;
        auto* window = new ChangingWindow(&m_abandoned);
        window->setObjectName("CK_cprk_Djb");
        return window;
    });
    shell::registerShellWindows(*m_registry);
    m_main = std::make_unique<shell::MainWindow>(*m_registry);
    m_main->show();
}

void TestMainWindow::cleanup() {
    // Open windows are deleted before the main window and the registry that lists them.
    for (QWidget* window : m_registry->openWindows())
        delete window;
    m_main.reset();
    m_registry.reset();
    m_prompter.reset();
}

void TestMainWindow::click(const QString& tool) {
    // Looks the tool up by object name and fires it as a click would.
    m_main->findChild<bands::Tool*>(tool)->trigger();
}

void TestMainWindow::showsItsBands() {
    QCOMPARE(m_main->objectName(), QString("frmmain"));
    QCOMPARE(m_main->windowTitle(), QString("Tavro_仓库管理系统 VER2004+"));
    bands::ActiveBar& bar = m_main->bands();
    QCOMPARE(bar.band("Band6")->childBand("ChildBand2")->tool("Tool61")->caption(), QString("残次品入库"));
    QCOMPARE(bar.band("Band6")->childBand("ChildBand3")->caption(), QString("系统设置"));
    QCOMPARE(bar.band("Band5")->tool("Tool35")->caption(), QString("2004-03-09"));
    // Tool44 is clicked elsewhere, but Band6 has no direct tool of that name.
    QVERIFY(!bar.band("Band6")->tool("Tool44"));
    auto* popup = m_main->findChild<QMenu*>("Band7");
    QCOMPARE(popup->title(), QString("【原材料残次品库】"));
    QStringList shown;
    for (QAction* action : popup->actions())
        shown << action->objectName();
    QCOMPARE(shown, (QStringList{"Tool67", "Tool68", "Tool69", "Tool70", "Tool71"}));
    // Tool69 sits among the popup's entries as a separator.
    QVERIFY(m_main->findChild<bands::Tool*>("Tool69")->isSeparator());
}

void TestMainWindow::toolOpensItsWindowOnce() {
    click("Tool44");
    QWidget* window = m_registry->window("CK_cprk_Djb");
    QVERIFY(window);
    QVERIFY(window->isWindow());
    QVERIFY(window->isVisible());
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    window->findChild<QLineEdit*>()->setText("R0404190001");
    window->move(40, 50);

    // A second click brings back the same window: no second creation, and the typed text kept.
    click("Tool44");
    QCOMPARE(m_created, 1);
    QCOMPARE(m_registry->window("CK_cprk_Djb"), window);
    QCOMPARE(window->findChild<QLineEdit*>()->text(), QString("R0404190001"));

    window->close();
    // WA_DeleteOnClose deletes the window, which leaves the registry only once the deferred delete
    // runs, hence the retry.
    QTRY_VERIFY(!m_registry->window("CK_cprk_Djb"));
    click("Tool44");
    QCOMPARE(m_created, 2);
    // A new window, its box empty.
    QCOMPARE(m_registry->window("CK_cprk_Djb")->findChild<QLineEdit*>()->text(), QString());
}

void TestMainWindow::toolsThatOpenNothing_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("switchedOff");
    QTest::newRow("window not plugged in") << "Tool45" << false;
    QTest::newRow("switched off") << "Tool44" << true;
    QTest::newRow("pop-up header") << "Tool0" << false;
    QTest::newRow("separator") << "Tool2" << false;
    QTest::newRow("label") << "Tool39" << false;
}

void TestMainWindow::toolsThatOpenNothing() {
    QFETCH(QString, tool);
    QFETCH(bool, switchedOff);
    // Only the "switched off" row disables its tool.
    m_main->findChild<bands::Tool*>(tool)->setEnabled(!switchedOff);
    click(tool);
    QVERIFY(m_registry->openWindows().isEmpty());
    QVERIFY(m_prompter->messages.isEmpty());
    // An unknown tool name passed straight to toolClick opens nothing either.
    m_main->toolClick("Tool999");
    QVERIFY(m_registry->openWindows().isEmpty());
}

void TestMainWindow::bothVersionToolsOpenTheSameWindow() {
    click("Tool7");
    QWidget* version = m_registry->window("frmSplash");
    QVERIFY(version && version->isVisible());
    click("Tool21");
    // Tool7 and Tool21 share frmSplash, so the registry still holds that single window.
    QCOMPARE(m_registry->openWindows(), QList<QWidget*>{version});
}

void TestMainWindow::windowThatCannotLoadIsReported() {
    // Tool45 opens CK_CpCk_DjB; here its factory throws while loading.
    m_registry->add("CK_CpCk_DjB", []() -> QWidget* { throw db::DbError("no such table: ck_cpck_h"); });
    click("Tool45");
    // The error's own text is shown, with no icon, and the program does not exit.
    QCOMPARE(m_prompter->texts(), QStringList{"no such table: ck_cpck_h"});
    QCOMPARE(m_prompter->last().icon, ui::Icon::None);
    QVERIFY(m_prompter->exits.isEmpty());
    QVERIFY(m_registry->openWindows().isEmpty());
    // A failed load leaves other tools working.
    click("Tool44");
    QVERIFY(m_registry->window("CK_cprk_Djb"));
}

void TestMainWindow::leaving_data() {
    QTest::addColumn<Leaving>("leaving");
    const auto byTool = [](const QString& tool, ui::Answer answer) {
        return Leaving{
            .how = tool, .answer = answer, .question = "是否退出系统？", .icon = ui::Icon::Information};
    };
    const auto byCloseBox = [](ui::Answer answer) {
        return Leaving{
            .how = "close", .answer = answer, .question = "是否真的退出系统？", .icon = ui::Icon::Question};
    };
    QTest::newRow("menu, yes") << byTool("Tool8", ui::Answer::Yes);
    QTest::newRow("menu, no") << byTool("Tool8", ui::Answer::No);
    QTest::newRow("toolbar, yes") << byTool("Tool23", ui::Answer::Yes);
    QTest::newRow("close box, yes") << byCloseBox(ui::Answer::Yes);
    QTest::newRow("close box, no") << byCloseBox(ui::Answer::No);
}

void TestMainWindow::leaving() {
    QFETCH(Leaving, leaving);
    // A changing window is opened first, so a yes has to abandon its change.
    click("Tool44");
    m_prompter->answers << leaving.answer;
    // close() is refused whatever the answer; a yes shows only as exit code 0 in the prompter and
    // one abandon request.
    if (leaving.how == "close")
        QVERIFY(!m_main->close());
    else
        click(leaving.how);

    // Exactly one question, whose wording and icon depend on the way of leaving.
    QCOMPARE(m_prompter->texts(), QStringList{leaving.question});
    QCOMPARE(m_prompter->last().title, ui::systemTitle());
    QCOMPARE(m_prompter->last().icon, leaving.icon);
    QCOMPARE(m_prompter->last().buttons, ui::Buttons::YesNo);
    const bool yes = leaving.answer == ui::Answer::Yes;
    QCOMPARE(m_prompter->exits, yes ? QList<int>{0} : QList<int>{});
    QCOMPARE(m_abandoned, yes ? 1 : 0);
    QVERIFY(m_main->isVisible());
    QVERIFY(m_registry->window("CK_cprk_Djb")->isVisible());
}

void TestMainWindow::exitAfterAnEditThatCannotBeDropped_data() {
    QTest::addColumn<ui::Answer>("leaveAllTheSame");
    QTest::newRow("waits") << ui::Answer::No;
    QTest::newRow("leaves after one question") << ui::Answer::Yes;
}

void TestMainWindow::exitAfterAnEditThatCannotBeDropped() {
    QFETCH(ui::Answer, leaveAllTheSame);
    click("Tool44");
    // The window now refuses to drop its change.
    static_cast<ChangingWindow*>(m_registry->window("CK_cprk_Djb"))->canDrop = false;
    // First a yes to leaving, then the row's answer to the unfinished-change question.
    m_prompter->answers << ui::Answer::Yes << leaveAllTheSame;
    click("Tool23");
    // abandonChange was asked once and refused, so a second question follows; exit code 0 is
    // recorded only when that one is answered yes too.
    QCOMPARE(m_abandoned, 1);
    QCOMPARE(m_prompter->texts(),
             (QStringList{"是否退出系统？", shell::unfinishedChangeQuestion("退出系统")}));
    QCOMPARE(m_prompter->last().buttons, ui::Buttons::YesNo);
    QCOMPARE(m_prompter->exits, leaveAllTheSame == ui::Answer::Yes ? QList<int>{0} : QList<int>{});
}

void TestMainWindow::welcomeMessage() {
    click("Tool22");
    QCOMPARE(m_prompter->texts(), QStringList{"欢迎使用《Tavro仓库管理系统2004版》！"});
    QCOMPARE(m_prompter->last().icon, ui::Icon::Information);
    QCOMPARE(m_prompter->last().buttons, ui::Buttons::Ok);
    QVERIFY(m_prompter->exits.isEmpty());
}

void TestMainWindow::clockShowsTheTimeOfDay() {
    auto* timer = m_main->findChild<QTimer*>("Timer1");
    QCOMPARE(timer->interval(), 500);
    QVERIFY(timer->isActive());
    bands::Tool* clock = m_main->bands().band("Band4")->tool("Tool39");
    // The 500 ms timer sets the caption from the time of day; QTRY waits for a tick.
    QTRY_COMPARE(clock->caption(), QString("14:05:09"));
    // After the prompter's clock is set, the next tick shows the new time, so the caption follows
    // that clock.
    m_prompter->clock = QDateTime(QDate(2004, 4, 19), QTime(9, 3, 7));
    QTRY_COMPARE(clock->caption(), QString("09:03:07"));
}

void TestMainWindow::workArea() {
    // A layout call with fixed inputs; placement reuses the same inputs and this rectangle.
    QCOMPARE(shell::layoutWorkArea(15360, 11520, 390, 1800), (shell::TwipRect{1804, 673, 13360, 9950}));
    // The work area offered is the one laid out for the window as it now stands.
    const double toolbar = m_main->toolbarHeight();
    QVERIFY(toolbar > 0);
    // The current frame must hold the work area and toolbar height of the main window as it stands
    // now; the height is converted to float to match the frame's field.
    QCOMPARE(shell::currentFrame().workArea, m_main->workArea());
    QCOMPARE(shell::currentFrame().toolbarHeight, float(toolbar));
}

void TestMainWindow::placement_data() {
    QTest::addColumn<shell::Placement>("kind");
    QTest::addColumn<shell::TwipRect>("expected");
    QTest::newRow("function window") << shell::Placement::Standard << shell::TwipRect{1819, 925, 13330, 9650};
    QTest::newRow("operators window")
        << shell::Placement::Operators << shell::TwipRect{1834, 973, 13300, 9550};
}

void TestMainWindow::placement() {
    QFETCH(shell::Placement, kind);
    QFETCH(shell::TwipRect, expected);
    // The same layout inputs as in workArea, with the frame's origin at (0, 0).
    const shell::Frame frame{shell::layoutWorkArea(15360, 11520, 390, 1800), 390, QPoint(0, 0)};
    QCOMPARE(shell::placedGeometry(frame, kind), expected);
}

void TestMainWindow::placedWindowUsesTheWorkAreaAsLastLaidOut() {
    m_main->resize(900, 600);
    // The current frame follows the resize only once the relayout has run, hence the retry.
    QTRY_COMPARE(shell::currentFrame().workArea, m_main->workArea());
    const shell::Frame frame{{1804, 673, 13360, 9950}, 390, QPoint(10, 20)};
    // Replaces the frame by hand so that place() works from known numbers.
    shell::setCurrentFrame(frame);
    QWidget window;
    shell::place(&window);
    // The expected numbers match the Standard rectangle from placement divided by fifteen and
    // rounded: 1819/15 is about 121.3 and 925/15 about 61.7, offset by the origin (10, 20);
    // 13330/15 and 9650/15 round to 889 and 643.
    QCOMPARE(window.pos(), QPoint(10 + 121, 20 + 62));
    QCOMPARE(window.size(), QSize(889, 643));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
