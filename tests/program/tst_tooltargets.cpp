#include "app/appcontext.h"
#include "app/bands/activebar.h"
#include "app/db/statements/datacontrol.h"
#include "app/shell/mainwindow.h"
#include "app/shell/recordwindow.h"
#include "app/shell/tooltable.h"
#include "app/shell/windowregistry.h"
#include "login/rights.h"
#include "login/windows/toolrights.h"
#include "program/windowset.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"
#include "tests/support/writingwindows.h"

#include <QAccessible>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Presses a control through the accessibility interface. A button so pressed goes down at once and clicks
// a moment later: the press has landed when it is up again.
void press(QAccessibleInterface* control) {
    QVERIFY(control && control->actionInterface());
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    if (auto* button = qobject_cast<QAbstractButton*>(control->object()))
        QTRY_VERIFY(!button->isDown());
}

// What a window could leave behind when it closes: widgets, native windows, objects given to the
// application or to the main window.
QList<qsizetype> liveObjects(const QWidget* main) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {QApplication::allWidgets().size(), QGuiApplication::allWindows().size(),
            QCoreApplication::instance()->children().size(), main->findChildren<QObject*>().size()};
}

} // namespace

// The main window's tools and the windows they open. The chain from a tool to its window is names: each
// tool that opens a window must name one that the program registers, or its click opens nothing and says
// nothing. The actions a right guards do nothing for an operator without it, however they are pressed:
// through the accessibility interface (as a screen reader, or a program that works this one from outside,
// presses a button even when it is hidden), through a menu, or by code. Nothing opens, nothing is asked,
// nothing is written.
class TestToolTargets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init();
    void cleanup();
    void everyToolOpensTheWindowItNames_data();
    void everyToolOpensTheWindowItNames();
    void closingAWindowFreesWhatItMade_data() { everyToolOpensTheWindowItNames_data(); }
    void closingAWindowFreesWhatItMade();
    void switchedOffToolOpensNothing_data();
    void switchedOffToolOpensNothing();
    void editAndDeleteNeedTheirRight_data();
    void editAndDeleteNeedTheirRight();

private:
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<shell::WindowRegistry> m_registry;
    std::unique_ptr<shell::MainWindow> m_main;
};

void TestToolTargets::init() {
    m_database = std::make_unique<TestDatabase>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_registry = std::make_unique<shell::WindowRegistry>();
    program::registerWindows(*m_registry);
    m_main = std::make_unique<shell::MainWindow>(*m_registry);
}

void TestToolTargets::cleanup() {
    for (QWidget* window : m_registry->openWindows())
        delete window;
    m_main.reset();
    m_registry.reset();
    m_prompter.reset();
    m_database.reset();
    app::context() = {};
}

void TestToolTargets::everyToolOpensTheWindowItNames_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("target");
    for (const shell::ToolDesign& design : shell::toolTable()) {
        if (design.command == shell::Command::OpenWindow)
            QTest::newRow(design.name)
                << QString::fromLatin1(design.name) << QString::fromLatin1(design.target);
    }
}

void TestToolTargets::everyToolOpensTheWindowItNames() {
    QFETCH(QString, tool);
    QFETCH(QString, target);
    m_main->toolClick(tool);
    QWidget* window = m_registry->window(target);
    QVERIFY2(window, qPrintable(QStringLiteral("%1 opens no window %2").arg(tool, target)));
    QCOMPARE(window->objectName(), target);
    QVERIFY(window->isVisible());
    QCOMPARE(m_prompter->texts(), QStringList());
}

// A stock room runs the program all day: a window closed leaves nothing behind, however often it is
// opened. The first opening may set up what the application keeps for good (fonts, Qt's own helpers).
void TestToolTargets::closingAWindowFreesWhatItMade() {
    QFETCH(QString, tool);
    QFETCH(QString, target);
    seedARecordForEveryWindow();
    const auto openAndClose = [&] {
        m_main->toolClick(tool);
        QWidget* window = m_registry->window(target);
        QVERIFY(window);
        QVERIFY(window->close());
    };
    openAndClose();
    const QList<qsizetype> before = liveObjects(m_main.get());
    for (int i = 0; i < 3; ++i)
        openAndClose();
    QCOMPARE(liveObjects(m_main.get()), before);
    QVERIFY(!m_registry->window(target));
    QCOMPARE(m_prompter->texts(), QStringList());
}

void TestToolTargets::switchedOffToolOpensNothing_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("right");
    for (const shell::ToolDesign& design : shell::toolTable()) {
        if (design.right != 0)
            QTest::newRow(design.name) << QString::fromLatin1(design.name) << design.right;
    }
}

// The operator holds every right but the tool's: its side-bar button or menu item, pressed through the
// accessibility interface, its action triggered and the tool clicked by name open nothing.
void TestToolTargets::switchedOffToolOpensNothing() {
    QFETCH(QString, tool);
    QFETCH(int, right);
    login::Rights rights;
    for (int column = 1; column <= login::rightCount; ++column)
        rights.set(column, column != right);
    login::applyRights(rights, m_main->bands(), app::context());
    auto* action = m_main->findChild<bands::Tool*>(tool);
    QVERIFY(action && !action->isEnabled());

    QList<QAccessibleInterface*> shown;
    for (QToolButton* button : m_main->findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            shown << QAccessible::queryAccessibleInterface(button);
    for (QMenu* menu : m_main->findChildren<QMenu*>()) {
        QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; i < items->childCount(); ++i)
            if (items->child(i)->text(QAccessible::Name) == action->text())
                shown << items->child(i);
    }
    QVERIFY(!shown.isEmpty());
    for (QAccessibleInterface* control : shown)
        press(control);
    action->trigger();
    m_main->toolClick(tool);
    QCOMPARE(m_registry->openWindows(), QList<QWidget*>());
    QCOMPARE(m_prompter->texts(), QStringList());
}

void TestToolTargets::editAndDeleteNeedTheirRight_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    for (const QString& window : writingWindows())
        for (const char* button : {"Cmdedit", "Cmddelete"})
            QTest::addRow("%s %s", qPrintable(window), button) << window << QString::fromLatin1(button);
}

// The operator holds the other of the two rights. The button is hidden; pressed through the accessibility
// interface, and its action run by code, it opens no edit, asks nothing and writes nothing, the delete's
// question answered Yes in advance.
void TestToolTargets::editAndDeleteNeedTheirRight() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    seedARecordForEveryWindow();
    const bool edit = button == "Cmdedit";
    app::context().rightModify = !edit;
    app::context().rightDelete = edit;
    auto* records = qobject_cast<shell::RecordWindow*>(m_registry->open(window));
    QVERIFY(records);
    QVERIFY(records->records()->hasCurrent());
    QPushButton* guarded = records->button(button);
    QVERIFY(guarded && !guarded->isVisible());
    const QStringList before = everythingStored();
    m_prompter->answers << ui::Answer::Yes << ui::Answer::Yes;

    press(QAccessible::queryAccessibleInterface(guarded));
    edit ? records->pressEdit() : records->pressDelete();

    QVERIFY(!records->isChanging());
    QCOMPARE(m_prompter->texts(), QStringList());
    QCOMPARE(everythingStored(), before);
}

QTEST_MAIN(TestToolTargets)
#include "tst_tooltargets.moc"
