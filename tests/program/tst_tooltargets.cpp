#include "app/shell/mainwindow.h"
#include "app/shell/tooltable.h"
#include "app/shell/windowregistry.h"
#include "program/windowset.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QtTest>

// The chain from a tool to its window is names: each tool that opens a window must name one that the
// program registers, or its click opens nothing and says nothing.
class TestToolTargets : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyToolOpensTheWindowItNames_data();
    void everyToolOpensTheWindowItNames();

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
}

void TestToolTargets::everyToolOpensTheWindowItNames_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("target");
    for (const shell::ToolEntry& entry : shell::toolTable()) {
        if (entry.command == shell::Command::OpenWindow)
            QTest::newRow(entry.name) << QString::fromLatin1(entry.name) << QString::fromLatin1(entry.target);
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

QTEST_MAIN(TestToolTargets)
#include "tst_tooltargets.moc"
