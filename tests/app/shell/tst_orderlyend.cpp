#include "app/shell/orderlyend.h"
#include "app/shell/windowregistry.h"
#include "tests/app/admin/editingwindow.h"
#include "tests/support/scriptedprompter.h"

#include <QtTest>
#include <csignal>

class TestOrderlyEnd : public QObject {
    Q_OBJECT
private slots:
    void signalCancelsTheEntriesAndEnds_data();
    void signalCancelsTheEntriesAndEnds();
    void endsEvenWhenAnEntryCannotBeCancelled();
};

void TestOrderlyEnd::signalCancelsTheEntriesAndEnds_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (log-out, shut-down)") << SIGTERM;
    QTest::newRow("SIGINT (Ctrl+C)") << SIGINT;
    QTest::newRow("SIGHUP (terminal closed)") << SIGHUP;
}

void TestOrderlyEnd::signalCancelsTheEntriesAndEnds() {
    QFETCH(int, signal);
    ScriptedPrompter prompter;
    shell::WindowRegistry registry;
    registry.add("editing", [] {
        auto* window = new EditingWindow;
        window->editing = true;
        return window;
    });
    auto* window = static_cast<EditingWindow*>(registry.open("editing"));
    const shell::OrderlyEnd orderlyEnd(registry);
    QCOMPARE(::raise(signal), 0); // the process lives on: the handler only notes it
    QVERIFY(prompter.exits.isEmpty());
    QTRY_COMPARE(prompter.exits, QList<int>{0});
    QVERIFY(!window->editing);
    QVERIFY(prompter.messages.isEmpty()); // no question on the way out
    QVERIFY(::raise(signal) == 0);        // a second one while ending changes nothing
    QTest::qWait(50);
    QCOMPARE(prompter.exits, QList<int>{0});
    delete window;
}

// A cancel that fails has said why; nobody is there to answer, so the process ends all the same and
// the entry is finished at the next start.
void TestOrderlyEnd::endsEvenWhenAnEntryCannotBeCancelled() {
    struct StuckWindow : EditingWindow {
        bool abandonEdit() override { return false; }
    };
    ScriptedPrompter prompter;
    shell::WindowRegistry registry;
    registry.add("stuck", [] {
        auto* window = new StuckWindow;
        window->editing = true;
        return window;
    });
    QWidget* window = registry.open("stuck");
    shell::OrderlyEnd orderlyEnd(registry);
    orderlyEnd.end();
    QCOMPARE(prompter.exits, QList<int>{0});
    delete window;
}

QTEST_MAIN(TestOrderlyEnd)
#include "tst_orderlyend.moc"
