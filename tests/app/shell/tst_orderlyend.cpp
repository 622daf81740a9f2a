#include "app/appcontext.h"
#include "app/db/database.h"
#include "app/db/sql.h"
#include "app/shell/orderlyend.h"
#include "app/shell/windowregistry.h"
#include "documents/windows/documentwindows.h"
#include "posting/stockposting.h"
#include "tests/admin/changingwindow.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <csignal>
#include <cstdio>

namespace {

// The program in the middle of an edit: this executable run with "--edit <database>" opens the
// finished-product receipts of 19 April 2004, begins 编辑 of the first and waits in the event loop.
int editingProgram(int argc, char* argv[]) {
    QApplication application(argc, argv);
    struct EndingPrompter : ScriptedPrompter {
        void exitProcess(int code) override { QCoreApplication::exit(code); }
    } prompter;
    db::Database::open(QString::fromLocal8Bit(argv[2]));
    app::context().rightModify = true;
    shell::WindowRegistry registry;
    documents::registerDocumentWindows(registry);
    const shell::OrderlyEnd orderlyEnd(registry);
    QWidget* window = registry.open(QStringLiteral("CK_cprk_Djb"));
    window->findChild<QPushButton*>(QStringLiteral("Cmdedit"))->click();
    std::printf("editing\n");
    std::fflush(stdout);
    return QApplication::exec();
}

// A function window of the registry, open and in the middle of a change.
template <typename Window> Window* openChanging(shell::WindowRegistry& registry) {
    registry.add("changing", [] {
        auto* window = new Window;
        window->changing = true;
        return window;
    });
    return static_cast<Window*>(registry.open("changing"));
}

double stockOfTables() {
    return db::query(QStringLiteral("SELECT total(sl) AS s FROM ck_cp_hzk")).value("s").toDouble();
}

} // namespace

class TestOrderlyEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void signalCancelsTheChangesAndEnds_data();
    void signalCancelsTheChangesAndEnds();
    void endsEvenWhenAChangeCannotBeCancelled();
    void terminatedProgramPutsTheEditedDocumentBack();
};

void TestOrderlyEnd::signalCancelsTheChangesAndEnds_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (log-out, shut-down)") << SIGTERM;
    QTest::newRow("SIGINT (Ctrl+C)") << SIGINT;
    QTest::newRow("SIGHUP (terminal closed)") << SIGHUP;
}

void TestOrderlyEnd::signalCancelsTheChangesAndEnds() {
    QFETCH(int, signal);
    ScriptedPrompter prompter;
    shell::WindowRegistry registry;
    ChangingWindow* window = openChanging<ChangingWindow>(registry);
    const shell::OrderlyEnd orderlyEnd(registry);
    QCOMPARE(::raise(signal), 0); // the process lives on: the handler only notes it
    QVERIFY(prompter.exits.isEmpty());
    QTRY_COMPARE(prompter.exits, QList<int>{0});
    QVERIFY(!window->changing);
    QVERIFY(prompter.messages.isEmpty()); // no question on the way out
    QVERIFY(::raise(signal) == 0);        // a second one while ending changes nothing
    QTest::qWait(50);
    QCOMPARE(prompter.exits, QList<int>{0});
    delete window;
}

// A cancel that fails has said why; nobody is there to answer, so the process ends all the same and
// the entry is finished at the next start.
void TestOrderlyEnd::endsEvenWhenAChangeCannotBeCancelled() {
    struct StuckWindow : ChangingWindow {
        bool abandonChange() override { return false; }
    };
    ScriptedPrompter prompter;
    shell::WindowRegistry registry;
    QWidget* window = openChanging<StuckWindow>(registry);
    shell::OrderlyEnd orderlyEnd(registry);
    orderlyEnd.end();
    QCOMPARE(prompter.exits, QList<int>{0});
    delete window;
}

// Log-out or shut-down while a document is in 编辑: the document goes back into the totals.
void TestOrderlyEnd::terminatedProgramPutsTheEditedDocumentBack() {
    TestDatabase database;
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq, ckmc) VALUES ('R0404190001', '2004-04-19', '成品仓库')");
    db::exec("INSERT INTO ck_cprk_b (rkdh, cpbh, cpmc, sl, ckmc) VALUES ('R0404190001', 'P0001', 'Table', 3, "
             "'成品仓库')");
    posting::StockPosting(posting::StockClassCode::Finished, posting::Direction::Receipt)
        .post(db::query("SELECT * FROM ck_cprk_b"));
    QCOMPARE(stockOfTables(), 3.0);
    db::Database::close();

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), {"--edit", database.path()});
    QVERIFY(program.waitForReadyRead(20000));
    QCOMPARE(program.readLine().trimmed(), QByteArray("editing"));
    db::Database::open(database.path());
    QCOMPARE(stockOfTables(), 0.0); // out of the totals while it is edited
    db::Database::close();

    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    db::Database::open(database.path());
    QCOMPARE(stockOfTables(), 3.0);
    QCOMPARE(db::query("SELECT count(*) AS n FROM ck_cprk_b").value("n").toInt(), 1);
}

int main(int argc, char* argv[]) {
    if (argc == 3 && qstrcmp(argv[1], "--edit") == 0)
        return editingProgram(argc, argv);
    QApplication application(argc, argv);
    TestOrderlyEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_orderlyend.moc"
