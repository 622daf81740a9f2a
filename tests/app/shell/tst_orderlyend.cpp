#include "app/appcontext.h"
#include "app/db/file/database.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/transaction.h"
#include "app/shell/orderlyend.h"
#include "app/shell/windowregistry.h"
#include "app/ui/dialogprompter.h"
#include "documents/windows/documentwindows.h"
#include "posting/stockposting.h"
#include "tests/admin/changingwindow.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"
#include "tests/support/unchangeable.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// The program in the middle of an edit: this executable run with "--edit <database> <box>" opens the
// finished-product receipts of 19 April 2004 with the real dialogs, begins 编辑 of the first and waits
// in the event loop, or in that of the box named ("refusal", "question", "file") opened over the window;
// what opened the box says so if it goes on.
int editingProgram(const QString& path, const QString& box) {
    dropOffscreenWarnings();
    struct On19April : ui::DialogPrompter {
        QDateTime now() override { return QDateTime(QDate(2004, 4, 19), QTime(14, 5, 9)); }
    } prompter;
    ui::setPrompter(&prompter);
    db::Database::open(path);
    app::context().rightModify = true;
    shell::WindowRegistry registry;
    documents::registerDocumentWindows(registry);
    const shell::OrderlyEnd orderlyEnd(registry);
    QWidget* window = registry.open(QStringLiteral("CK_cprk_Djb"));
    window->findChild<QPushButton*>(QStringLiteral("Cmdedit"))->click();
    QTimer::singleShot(0, window, [window, box] {
        // Said from within the box's loop once it runs.
        QTimer::singleShot(0, [] {
            std::printf("editing\n");
            std::fflush(stdout);
        });
        if (box == "refusal")
            ui::stop(window, QStringLiteral("入库单号不能为空！"));
        else if (box == "question")
            ui::question(window, QStringLiteral("是否真的删除当前记录 ？"));
        else if (box == "file")
            ui::prompter().openFileName(window, QStringLiteral("打开"), QDir::tempPath(),
                                        QStringLiteral("*.mdb"));
        else
            return;
        std::printf("went on after the box\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}

// The program in the middle of a write: this executable run with "--write <database> <loop> <ending>"
// writes a unit, turns an event loop within the transaction (a question's, "box", or one of its own for a
// second, "loop"), writes a second unit and commits, or leaves the transaction without ("commit",
// "rollback"). It says "waiting" from within the loop and "closed" once the transaction has closed.
int writingProgram(const QString& path, const QString& loop, const QString& ending) {
    dropOffscreenWarnings();
    ui::DialogPrompter prompter;
    ui::setPrompter(&prompter);
    db::Database::open(path);
    shell::WindowRegistry registry;
    const shell::OrderlyEnd orderlyEnd(registry);
    const auto say = [](const char* text) {
        std::printf("%s\n", text);
        std::fflush(stdout);
    };
    {
        db::Transaction transaction;
        db::exec("INSERT INTO sys_jldw (jldw) VALUES ('桶')");
        QTimer::singleShot(0, [&] { say("waiting"); });
        if (loop == "box") {
            ui::question(nullptr, QStringLiteral("是否继续？"));
        } else {
            QEventLoop events;
            QTimer::singleShot(1000, &events, &QEventLoop::quit);
            events.exec();
        }
        db::exec("INSERT INTO sys_jldw (jldw) VALUES ('箱')");
        if (ending == "commit")
            transaction.commit();
    }
    say("closed");
    return QApplication::exec();
}

// What the process writes to its error output while the object lives.
class ErrorOutput {
public:
    ErrorOutput() {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~ErrorOutput() { restore(); }
    QString text() {
        restore();
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    void restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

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

// What is done to the file while the terminated program edits.
enum class Spoiling { None, SecondName, Unchangeable };
Q_DECLARE_METATYPE(Spoiling)

class TestOrderlyEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void signalCancelsTheChangesAndEnds_data();
    void signalCancelsTheChangesAndEnds();
    void endsEvenWhenAChangeCannotBeCancelled();
    void terminatedProgramEndsWithoutWaiting_data();
    void terminatedProgramEndsWithoutWaiting();
    void signalWithinATransactionEndsOnceItCloses_data();
    void signalWithinATransactionEndsOnceItCloses();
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
    QVERIFY(prompter.endsHere.isEmpty());
    QTRY_COMPARE(prompter.endsHere, QList<int>{0});
    QVERIFY(prompter.exits.isEmpty()); // not by leaving the event loops: a box's opener would go on
    QVERIFY(!window->changing);
    QVERIFY(prompter.messages.isEmpty()); // no question on the way out
    QVERIFY(::raise(signal) == 0);        // a second one while ending changes nothing
    QTest::qWait(50);
    QCOMPARE(prompter.endsHere, QList<int>{0});
    delete window;
}

// A cancel that fails says why on the error output, as its box would have said it: nobody is there to
// press 确定, nor to answer a question. The process ends all the same; the entry is finished at the next
// start.
void TestOrderlyEnd::endsEvenWhenAChangeCannotBeCancelled() {
    struct StuckWindow : ChangingWindow {
        bool abandonChange() override {
            ui::failure(this, QStringLiteral("无法写入 /srv/data_link.mdb，这次操作没有保存：磁盘已满。"));
            asked = ui::question(this, QStringLiteral("是否重试？"));
            chosen = ui::prompter().openFileName(this, QStringLiteral("打开"), QString(), QString());
            return false;
        }
        bool asked = true;
        QString chosen = QStringLiteral("unset");
    };
    QCoreApplication::setApplicationName(QStringLiteral("Tavro_仓库管理系统"));
    ScriptedPrompter prompter;
    shell::WindowRegistry registry;
    auto* window = openChanging<StuckWindow>(registry);
    ErrorOutput errors;
    {
        shell::OrderlyEnd orderlyEnd(registry);
        orderlyEnd.end();
        QCOMPARE(prompter.endsHere, QList<int>{1});
        QCOMPARE(ui::prompter().now(), prompter.clock);
    }
    QCOMPARE(errors.text(),
             QStringLiteral("Tavro_仓库管理系统：无法写入 /srv/data_link.mdb，这次操作没有保存：磁盘已满。\n"
                            "系统提示：是否重试？\n（无人回答，按“否”处理。）\n"));
    QVERIFY(prompter.messages.isEmpty());
    QVERIFY(prompter.fileDialogs.isEmpty());
    QVERIFY(!window->asked);
    QVERIFY(window->chosen.isEmpty());
    ui::information(nullptr, QStringLiteral("after")); // the orderly end gone, boxes are shown again
    QCOMPARE(prompter.texts(), QStringList{"after"});
    delete window;
}

void TestOrderlyEnd::terminatedProgramEndsWithoutWaiting_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Spoiling>("spoiling");
    QTest::newRow("an edit") << QString() << Spoiling::None;
    QTest::newRow("an edit, a refusal shown") << "refusal" << Spoiling::None;
    QTest::newRow("an edit, a question asked") << "question" << Spoiling::None;
    QTest::newRow("an edit, a file dialog open") << "file" << Spoiling::None;
    QTest::newRow("the file given a second name") << QString() << Spoiling::SecondName;
    QTest::newRow("the file given a second name, a refusal shown") << "refusal" << Spoiling::SecondName;
    QTest::newRow("the file made unchangeable") << QString() << Spoiling::Unchangeable;
}

// Log-out or shut-down while a document is in 编辑, whatever box is open: the document goes back into the
// totals, and the process ends within moments. Where the file refuses the cancel, the reason is on the
// error output and the entry stays in the journal, the document out of the totals, for the next start.
void TestOrderlyEnd::terminatedProgramEndsWithoutWaiting() {
    QFETCH(QString, box);
    QFETCH(Spoiling, spoiling);
    TestDatabase database;
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq, ckmc) VALUES ('R0404190001', '2004-04-19', '成品仓库')");
    db::exec("INSERT INTO ck_cprk_b (rkdh, cpbh, cpmc, sl, ckmc) VALUES ('R0404190001', 'P0001', 'Table', 3, "
             "'成品仓库')");
    posting::StockPosting(posting::StockClassCode::Finished, posting::Direction::Receipt)
        .post(db::query("SELECT * FROM ck_cprk_b"));
    QCOMPARE(stockOfTables(), 3.0);
    db::Database::close();

    QProcess program;
    program.start(QCoreApplication::applicationFilePath(), {"--edit", database.path(), box});
    QVERIFY(program.waitForReadyRead(20000));
    QCOMPARE(program.readLine().trimmed(), QByteArray("editing"));
    db::Database::open(database.path());
    QCOMPARE(stockOfTables(), 0.0); // out of the totals while it is edited
    db::Database::close();

    const QString secondName = database.folder() + "/second.mdb";
    if (spoiling == Spoiling::SecondName)
        QCOMPARE(
            ::link(QFile::encodeName(database.path()).constData(), QFile::encodeName(secondName).constData()),
            0);
    std::optional<Unchangeable> unchangeable;
    if (spoiling == Spoiling::Unchangeable) {
        unchangeable.emplace(database.path());
        if (!unchangeable->isSet())
            QSKIP("The system does not let this process make a file unchangeable.");
    }

    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY2(program.waitForFinished(5000), "the program waits after SIGTERM");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), spoiling == Spoiling::None ? 0 : 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.readAllStandardOutput(), QByteArray()); // the box's opener did not go on
    unchangeable.reset();
    QFile::remove(secondName);

    db::Database::open(database.path());
    QCOMPARE(db::query("SELECT count(*) AS n FROM ck_cprk_b").value("n").toInt(), 1);
    const int entriesLeft = db::query("SELECT count(*) AS n FROM open_entries").value("n").toInt();
    if (spoiling == Spoiling::None) {
        QVERIFY2(!errors.contains(QStringLiteral("无法写入")), qPrintable(errors));
        QCOMPARE(stockOfTables(), 3.0);
        QCOMPARE(entriesLeft, 0);
    } else {
        QVERIFY2(errors.contains(QStringLiteral("：无法写入 %1").arg(database.path())), qPrintable(errors));
        QCOMPARE(stockOfTables(), 0.0);
        QCOMPARE(entriesLeft, 1);
    }
}

void TestOrderlyEnd::signalWithinATransactionEndsOnceItCloses_data() {
    QTest::addColumn<QString>("loop");
    QTest::addColumn<QString>("ending");
    for (const char* loop : {"box", "loop"})
        for (const char* ending : {"commit", "rollback"})
            QTest::addRow("%s, %s", loop, ending) << loop << ending;
}

// A signal while an event loop turns within a transaction ends the process once the transaction has
// closed: its write is whole, or absent when it rolled back, never half. The box open meanwhile is answered
// as nobody there answers it.
void TestOrderlyEnd::signalWithinATransactionEndsOnceItCloses() {
    QFETCH(QString, loop);
    QFETCH(QString, ending);
    TestDatabase database;
    db::Database::close();
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(), {"--write", database.path(), loop, ending});
    QVERIFY(program.waitForReadyRead(20000));
    QCOMPARE(program.readLine().trimmed(), QByteArray("waiting"));
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY2(program.waitForFinished(5000), "the program waits after SIGTERM");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardOutput(), QByteArray("closed\n"));
    db::Database::open(database.path());
    QCOMPARE(queryRows("SELECT jldw FROM sys_jldw ORDER BY id"),
             ending == "commit" ? (QStringList{"桶", "箱"}) : QStringList());
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--edit") == 0)
        return editingProgram(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 5 && qstrcmp(argv[1], "--write") == 0)
        return writingProgram(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                              QString::fromLocal8Bit(argv[4]));
    TestOrderlyEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_orderlyend.moc"
