// The journal of open entries, and what the start-up does with the entries a crash left open.
#include "app/db/file/database.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/transaction.h"
#include "app/shell/mainwindow.h"
#include "app/shell/startup.h"
#include "app/shell/windowregistry.h"
#include "documents/documentkind.h"
#include "documents/openentries.h"
#include "documents/windows/documentwindow.h"
#include "program/windowset.h"
#include "tests/documents/documentfixture.h"
#include "tests/documents/stockbalance.h"
#include "tests/support/gridtyping.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <sqlite3.h>

using documents::DocumentKind;

namespace {

const QString kNumber = QStringLiteral("R0404190001");
const QString kOther = QStringLiteral("R0404190002");
const QString kUnheld = QStringLiteral("R0404190003"); // lines that no header holds

const DocumentKind& receipt() {
    return *documents::documentKind(QStringLiteral("CK_cprk_Djb"));
}

const DocumentKind& issue() {
    return *documents::documentKind(QStringLiteral("CK_CpCk_DjB"));
}

void insertLine(const DocumentKind& kind, const QString& number, double quantity) {
    db::exec(
        QStringLiteral("INSERT INTO %1 (cpbh, cplb, cpmc, gg, caizh, yanse, dw, ckmc, sl, %2) "
                       "VALUES ('P0001', '桌类', 'Table', '120*80', '橡木', '原色', '张', '成品仓库', ?, ?)")
            .arg(kind.linesTable, kind.numberColumn()),
        {quantity, number});
}

db::RecordSet linesOf(const DocumentKind& kind, const QString& number) {
    return db::query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(kind.linesTable, kind.numberColumn()), {number});
}

// A confirmed document: header, one line, posted.
void storeDocument(const DocumentKind& kind, const QString& number, double quantity) {
    db::exec(QStringLiteral("INSERT INTO %1 (%2, djrq) VALUES (?, '2004-04-19')")
                 .arg(kind.headerTable, kind.numberColumn()),
             {number});
    insertLine(kind, number, quantity);
    posting::StockPosting(kind.stockClass, kind.direction).post(linesOf(kind, number));
}

// An edit as the document entry begins it: journal and unposting in one transaction.
void beginEdit(const DocumentKind& kind, const QString& number) {
    db::Transaction transaction;
    documents::openEditEntry(kind, number);
    transaction.commit();
}

// A new document with its lines typed, as a crash leaves it.
void typeNewDocument(const DocumentKind& kind, const QString& number, int lines) {
    documents::openNewEntry(kind, number);
    for (int i = 0; i < lines; ++i)
        insertLine(kind, number, 3);
}

// The program's start on the file at path, up to the log-in. Returns whether it reached the log-in, and
// the messages said before it.
bool startUp(const QString& path, ScriptedPrompter& prompter, QList<ui::Message>* said = nullptr) {
    db::Database::close();
    shell::WindowRegistry registry;
    bool loggedIn = false;
    shell::Startup startup(registry, {path, 0,
                                      [&](shell::MainWindow&) {
                                          if (said)
                                              *said = prompter.messages;
                                          loggedIn = true;
                                          return true;
                                      },
                                      program::finishOpenEntries});
    return startup.run() && loggedIn;
}

// The lines of a message after its heading.
QStringList listed(const ui::Message& message) {
    return message.text.split(u'\n').mid(1);
}

double total() {
    return db::query(QStringLiteral("SELECT total(sl) AS s FROM ck_cp_hzk")).value("s").toDouble();
}

QStringList journal() {
    const db::RecordSet rows =
        db::query(QStringLiteral("SELECT window_name || ' ' || number || ' ' || entry AS r FROM open_entries "
                                 "ORDER BY id"));
    QStringList texts;
    for (int i = 0; i < rows.recordCount(); ++i)
        texts << rows.valueAt(i, "r").toString();
    return texts;
}

// An edited receipt whose posting the start-up cannot make, and how a clerk finishes it in its window.
struct Obstacle {
    QString obstacle = {}; // "quantity": a line past the range; "limit": a total that would pass it
    QString reason = {};   // how the start-up names it
    QString ending = {};   // "confirm", "cancel" or "delete"
    double total = 0;      // the key's total once it is finished
};

// What an unfinished entry left on kNumber, the step that takes the number over, and what stands after.
struct TakenNumber {
    QString left = {};   // "edited", "new", "unheld" (lines without a header; "unheld, edited": recorded as
                         // edited), "own" (its own lines under the number in other case) or nothing
    QString action = {}; // "edit", "delete", "new" or "renumber"
    double total = 0;    // the stock total
    int linesUnderNumber = 0;
    QStringList journal = {};
};

} // namespace

Q_DECLARE_METATYPE(Obstacle)
Q_DECLARE_METATYPE(TakenNumber)

class TestOpenEntries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void startUpFinishesWhatACrashLeftOpen_data();
    void startUpFinishesWhatACrashLeftOpen();
    void startUpGoesOnPastWhatItCannotFinish_data();
    void startUpGoesOnPastWhatItCannotFinish();
    void startUpOnAFileThatCannotBeWritten_data();
    void startUpOnAFileThatCannotBeWritten();
    void takingANumberFinishesWhatWasLeftOnIt_data();
    void takingANumberFinishesWhatWasLeftOnIt();
};

void TestOpenEntries::startUpFinishesWhatACrashLeftOpen_data() {
    QTest::addColumn<bool>("edited");      // the stored receipt kNumber left in an edit
    QTest::addColumn<int>("newLines");     // lines typed for a new issue kOther; -1: none begun
    QTest::addColumn<QStringList>("said"); // what the start-up's message says, line by line
    QTest::addColumn<int>("headerless");   // lines of a receipt recorded as edited that no header holds
    QTest::addColumn<int>("newIssues");    // how many new issues, kOther the first, with newLines each
    QTest::newRow("nothing open") << false << -1 << QStringList{} << 0 << 1;
    QTest::newRow("an edited document")
        << true << -1 << QStringList{"产品入库登记 R0404190001：编辑没有完成，已将其 1 条明细重新计入库存"}
        << 0 << 1;
    QTest::newRow("a new document with lines")
        << false << 2 << QStringList{"产品出库单 R0404190002：新增的单据没有确认，已删除录入的 2 条明细"} << 0
        << 1;
    QTest::newRow("a new document before its first line") << false << 0 << QStringList{} << 0 << 1;
    QTest::newRow("both, in two windows")
        << true << 1
        << QStringList{"产品入库登记 R0404190001：编辑没有完成，已将其 1 条明细重新计入库存",
                       "产品出库单 R0404190002：新增的单据没有确认，已删除录入的 1 条明细"}
        << 0 << 1;
    // A hand-mended or restored file: the lines are no document's, and stay out of the totals.
    QTest::newRow("an edit on lines that no header holds")
        << false << -1
        << QStringList{"产品入库登记 R0404190003：编辑中的单据已不存在，留下的 2 "
                       "条明细不属于任何单据，没有计入库存"}
        << 2 << 1;
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QStringLiteral("产品出库单 R04041901%1：新增的单据没有确认，已删除录入的 1 条明细")
                    .arg(i, 2, 10, QLatin1Char('0'));
    many.first().replace("R0404190100", kOther);
    QTest::newRow("many entries") << false << 1 << many << 0 << 60;
}

void TestOpenEntries::startUpFinishesWhatACrashLeftOpen() {
    QFETCH(bool, edited);
    QFETCH(int, newLines);
    QFETCH(QStringList, said);
    QFETCH(int, headerless);
    QFETCH(int, newIssues);
    ScriptedPrompter prompter;
    TestDatabase database;
    storeDocument(receipt(), kNumber, 5);
    storeDocument(issue(), QStringLiteral("C0404190001"), 2);
    if (edited)
        beginEdit(receipt(), kNumber);
    for (int i = 0; newLines >= 0 && i < newIssues; ++i)
        typeNewDocument(issue(),
                        i == 0 ? kOther : QStringLiteral("R04041901%1").arg(i, 2, 10, QLatin1Char('0')),
                        newLines);
    for (int i = 0; i < headerless; ++i)
        insertLine(receipt(), QStringLiteral("R0404190003"), 2);
    if (headerless > 0)
        db::recordEntry(receipt().windowName, QStringLiteral("R0404190003"), db::Open::Edited);
    QList<ui::Message> atLogIn;
    QVERIFY(startUp(database.path(), prompter, &atLogIn));

    QCOMPARE(atLogIn.size(), said.isEmpty() ? 0 : 1); // said before the log-in
    if (!said.isEmpty()) {
        QCOMPARE(atLogIn.last().icon, ui::Icon::Information);
        QCOMPARE(listed(atLogIn.last()), said);
    }
    QCOMPARE(total(), 3.0);
    QCOMPARE(stockMismatch(posting::StockClassCode::Finished), QString());
    QCOMPARE(unheldLines(receipt()) + unheldLines(issue()), headerless);
    QCOMPARE(journal(), QStringList());
}

void TestOpenEntries::startUpGoesOnPastWhatItCannotFinish_data() {
    QTest::addColumn<Obstacle>("edit");
    const QString quantity = "“Table”的数量 2000000000 超出了库存能记的范围（-999,999,999 到 999,999,999），"
                             "库存没有变动。请改正数量。";
    const QString limit =
        "“Table”在“成品仓库”的库存数将成为 1000000003，超出了库存能记的范围（-999,999,999 到 "
        "999,999,999），库存没有变动。";
    QTest::newRow("a quantity past the range, corrected and confirmed")
        << Obstacle{.obstacle = "quantity", .reason = quantity, .ending = "confirm", .total = 1};
    QTest::newRow("a quantity past the range, corrected and cancelled")
        << Obstacle{.obstacle = "quantity", .reason = quantity, .ending = "cancel", .total = 1};
    QTest::newRow("a quantity past the range, deleted")
        << Obstacle{.obstacle = "quantity", .reason = quantity, .ending = "delete", .total = 0};
    QTest::newRow("a total past the limit, corrected and confirmed")
        << Obstacle{.obstacle = "limit", .reason = limit, .ending = "confirm", .total = 999999999};
    QTest::newRow("a total past the limit, deleted")
        << Obstacle{.obstacle = "limit", .reason = limit, .ending = "delete", .total = 999999998};
}

// An edit whose posting is refused, left by closing its window: the start-up says so and goes on to the
// log-in with the document out of the totals, and the clerk finishes it in its window.
void TestOpenEntries::startUpGoesOnPastWhatItCannotFinish() {
    QFETCH(Obstacle, edit);
    DocumentFixture f;
    f.open();
    f.enterDocument("Table", 5);
    f.button("Cmdedit")->click();
    if (edit.obstacle == "quantity") {
        db::exec("UPDATE ck_cprk_b SET sl = '2000000000' WHERE rkdh = ?", {kNumber});
    } else { // another receipt of the key meanwhile
        db::Transaction transaction;
        db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404190009', '2004-04-19')");
        db::exec("INSERT INTO ck_cprk_b (rkdh, cpbh, cplb, cpmc, gg, caizh, yanse, dw, ckmc, sl) SELECT "
                 "'R0404190009', cpbh, cplb, cpmc, gg, caizh, yanse, dw, ckmc, 999999998 FROM ck_cprk_b");
        documents::moveStock(receipt(), documents::StockMove::Post, "R0404190009");
        transaction.commit();
    }
    const double others = DocumentFixture::stock("Table");
    f.prompter.answers = {ui::Answer::Yes}; // "是否仍然关闭本窗口？"
    f.button("Cmdcancel")->click();
    QCOMPARE(f.prompter.messages.first().text, edit.reason);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.window()); // the window went, its edit left open
    // A new issue left open beside it, which the start-up can finish.
    typeNewDocument(issue(), kOther, 1);

    f.prompter.messages.clear();
    QList<ui::Message> said;
    QVERIFY(startUp(f.database.path(), f.prompter, &said));
    QCOMPARE(said.size(), 2);
    QCOMPARE(said.first().icon, ui::Icon::Information);
    QCOMPARE(said.first().text.section(u'\n', 0, 0),
             QStringLiteral("上次运行留下了没有完成的录入（程序没有正常退出，或退出时无法写入数据库），"
                            "以下已按“取消”恢复："));
    QCOMPARE(listed(said.first()),
             QStringList{"产品出库单 R0404190002：新增的单据没有确认，已删除录入的 1 条明细"});
    QCOMPARE(said.last().icon, ui::Icon::Exclamation);
    QCOMPARE(listed(said.last()),
             QStringList{"产品入库登记 R0404190001：" + edit.reason +
                         "这张单据暂不计入库存：请在“产品入库登记”窗口中编辑它，改正后确认，或者删除它。"});
    QCOMPARE(journal(), QStringList{"CK_cprk_Djb R0404190001 edited"});
    QCOMPARE(DocumentFixture::stock("Table"), others);
    QCOMPARE(stockMismatch(posting::StockClassCode::Finished), QString());

    f.open();
    QCOMPARE(f.numberBox()->text(), kNumber);
    if (edit.ending == "delete") {
        f.prompter.answers = {ui::Answer::Yes};
        f.button("Cmddelete")->click();
        QCOMPARE(linesOf(receipt(), kNumber).recordCount(), 0);
    } else {
        f.button("Cmdedit")->click();
        QCOMPARE(DocumentFixture::stock("Table"), others); // not taken out a second time
        startTyping(f.lines(), 0, "sl", "1");
        leaveTyping(f.lines(), "click", 1); // the blank new row: the line is written
        f.button(edit.ending == "confirm" ? "CmdOK" : "Cmdcancel")->click();
    }
    QVERIFY(!f.window()->isChanging());
    QCOMPARE(DocumentFixture::stock("Table"), edit.total);
    QCOMPARE(stockMismatch(posting::StockClassCode::Finished), QString());
    QCOMPARE(journal(), QStringList());
    const db::FinishedEntries again = program::finishOpenEntries(db::Finishing::AtStart);
    QCOMPARE(again.putRight + again.leftOpen, QString());
}

void TestOpenEntries::startUpOnAFileThatCannotBeWritten_data() {
    QTest::addColumn<QString>("obstacle"); // "read-only", or "held" by another program's write
    QTest::addColumn<QString>("reason");   // how the start-up names it
    QTest::newRow("read-only") << "read-only"
                               << "数据库文件是只读的";
    QTest::newRow("held by another program") << "held"
                                             << "数据库文件正被占用";
}

// A file that cannot be written: nothing can be finished, and the start goes on all the same. Nothing is
// wrong with the documents: the next start finishes them, and no clerk is sent to correct them. An edit
// on lines no header holds is said once, as what it is: the next start ends it and posts nothing.
void TestOpenEntries::startUpOnAFileThatCannotBeWritten() {
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    ScriptedPrompter prompter;
    TestDatabase database;
    storeDocument(receipt(), kNumber, 5);
    beginEdit(receipt(), kNumber);
    typeNewDocument(issue(), kOther, 1);
    insertLine(receipt(), kUnheld, 2);
    db::recordEntry(receipt().windowName, kUnheld, db::Open::Edited);
    // A row of a window no finisher owns, its number holding a NUL, as a hand-mended file may hold one.
    db::exec(
        "INSERT INTO open_entries (window_name, number, entry) VALUES ('frmOld', 'R1' || char(0) || '2', "
        "'new')");
    db::Database::close();
    sqlite3* other = nullptr;
    const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
    if (obstacle == "held") {
        QCOMPARE(sqlite3_open(QFile::encodeName(database.path()).constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    shell::WindowRegistry registry;
    bool loggedIn = false;
    shell::Startup startup(registry, {database.path(), 0,
                                      [&](shell::MainWindow&) {
                                          loggedIn = true;
                                          return true;
                                      },
                                      [&](db::Finishing finishing) {
                                          db::exec(obstacle == "held" ? "PRAGMA busy_timeout = 0"
                                                                      : "PRAGMA query_only = ON");
                                          return program::finishOpenEntries(finishing);
                                      }});
    QVERIFY(startup.run());
    QVERIFY(loggedIn);
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.last().icon, ui::Icon::Exclamation);
    const QStringList left = listed(prompter.last());
    QCOMPARE(left.size(), 4);
    QVERIFY2(left.first().startsWith("产品入库登记 R0404190001：" + reason), qPrintable(left.first()));
    QVERIFY2(left.first().endsWith("这张单据暂不计入库存，下次启动时会把它重新计入库存。"),
             qPrintable(left.first()));
    QVERIFY2(left.at(1).startsWith("产品出库单 R0404190002：" + reason), qPrintable(left.at(1)));
    QVERIFY2(left.at(1).endsWith("新增的单据没有确认，录入的明细留待下次启动时删除。"),
             qPrintable(left.at(1)));
    QVERIFY2(left.at(2).startsWith("产品入库登记 R0404190003：" + reason), qPrintable(left.at(2)));
    QVERIFY2(left.at(2).endsWith("编辑中的单据已不存在，留下的明细不属于任何单据，不计入库存；"
                                 "这条没有完成的记录留待下次启动时结束。"),
             qPrintable(left.at(2)));
    QVERIFY2(left.last().startsWith("frmOld R12：" + reason), qPrintable(left.last()));
    db::exec("PRAGMA query_only = OFF");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    QCOMPARE(journal(),
             (QStringList{"CK_cprk_Djb R0404190001 edited", "CK_CpCk_DjB R0404190002 new",
                          "CK_cprk_Djb R0404190003 edited", QString("frmOld R1") + QChar(0) + "2 new"}));
    QCOMPARE(total(), 0.0);
    // The next start, on a file that can be written, finishes both.
    QVERIFY(!program::finishOpenEntries(db::Finishing::AtStart).putRight.isEmpty());
    QCOMPARE(journal(), QStringList());
    QCOMPARE(total(), 5.0);
}

void TestOpenEntries::takingANumberFinishesWhatWasLeftOnIt_data() {
    QTest::addColumn<TakenNumber>("taken");
    const QString edited = "CK_cprk_Djb R0404190001 edited";
    const QString fresh = "CK_cprk_Djb R0404190001 new";
    // An edit left open has the document out of the totals already.
    QTest::newRow("an edit after an edit left open")
        << TakenNumber{.left = "edited", .action = "edit", .linesUnderNumber = 1, .journal = {edited}};
    QTest::newRow("a delete after an edit left open") << TakenNumber{.left = "edited", .action = "delete"};
    QTest::newRow("a new document after one left open")
        << TakenNumber{.left = "new", .action = "new", .journal = {fresh}};
    QTest::newRow("a new document over lines without a header")
        << TakenNumber{.left = "unheld", .action = "new", .journal = {fresh}};
    // Lines no document holds never go into the totals: the new document starts without them.
    QTest::newRow("a new document over an edit on lines without a header")
        << TakenNumber{.left = "unheld, edited", .action = "new", .journal = {fresh}};
    QTest::newRow("a number typed over to lines without a header")
        << TakenNumber{.left = "unheld", .action = "renumber", .journal = {fresh}};
    QTest::newRow("a number typed over in other case")
        << TakenNumber{.left = "own", .action = "renumber", .linesUnderNumber = 2, .journal = {fresh}};
    QTest::newRow("nothing left") << TakenNumber{.action = "delete"};
    // A row under the window's name in another case (a restored file) is the window's entry all the same.
    QTest::newRow("an edit after an edit left open in other case")
        << TakenNumber{.left = "edited, other case",
                       .action = "edit",
                       .linesUnderNumber = 1,
                       .journal = {"ck_cprk_djb R0404190001 edited"}};
    QTest::newRow("a delete after an edit left open in other case")
        << TakenNumber{.left = "edited, other case", .action = "delete"};
    QTest::newRow("a new document after one left open in other case")
        << TakenNumber{.left = "new, other case", .action = "new", .journal = {fresh}};
}

void TestOpenEntries::takingANumberFinishesWhatWasLeftOnIt() {
    QFETCH(TakenNumber, taken);
    TestDatabase database;
    const DocumentKind& kind = receipt();
    const QString from = taken.left == "own" ? QStringLiteral("r0404190001") : kOther;
    if (taken.left.startsWith("edited")) {
        storeDocument(kind, kNumber, 5);
        beginEdit(kind, kNumber);
    } else if (taken.left.startsWith("new")) {
        typeNewDocument(kind, kNumber, 2);
    } else if (taken.left.startsWith("unheld")) {
        insertLine(kind, kNumber, 4);
        insertLine(kind, kNumber, 4);
        if (taken.left.endsWith("edited"))
            db::recordEntry(kind.windowName, kNumber, db::Open::Edited);
    }
    if (taken.left.endsWith("other case"))
        db::exec("UPDATE open_entries SET window_name = lower(window_name)");
    if (taken.action == "renumber")
        typeNewDocument(kind, from, taken.left == "own" ? 2 : 1);

    db::Transaction transaction;
    if (taken.action == "edit")
        documents::openEditEntry(kind, kNumber);
    else if (taken.action == "delete")
        documents::dropLinesOfDeletedHeaders(kind, kind.numberColumn() + " = ?", {kNumber});
    else if (taken.action == "new")
        documents::openNewEntry(kind, kNumber);
    else
        documents::renumberNewEntry(kind, from, kNumber);
    transaction.commit();

    QCOMPARE(total(), taken.total);
    QCOMPARE(linesOf(kind, kNumber).recordCount(), taken.linesUnderNumber);
    QCOMPARE(journal(), taken.journal);
}

QTEST_MAIN(TestOpenEntries)
#include "tst_openentries.moc"
