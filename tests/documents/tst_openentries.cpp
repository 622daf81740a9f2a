// The journal of open entries, and what the start-up does with the entries a crash left open.
#include "app/db/database.h"
#include "app/db/dberror.h"
#include "app/db/sql.h"
#include "app/db/transaction.h"
#include "app/shell/mainwindow.h"
#include "app/shell/startup.h"
#include "app/shell/windowregistry.h"
#include "documents/documentkind.h"
#include "documents/openentries.h"
#include "tests/documents/stockbalance.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QtTest>

using documents::DocumentKind;

namespace {

const QString kNumber = QStringLiteral("R0404190001");
const QString kOther = QStringLiteral("R0404190002");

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
    posting::StockPosting(kind.stockClass, kind.direction).unpost(linesOf(kind, number));
    transaction.commit();
}

// A new document with its lines typed, as a crash leaves it.
void typeNewDocument(const DocumentKind& kind, const QString& number, int lines) {
    documents::openNewEntry(kind, number);
    for (int i = 0; i < lines; ++i)
        insertLine(kind, number, 3);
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

} // namespace

class TestOpenEntries : public QObject {
    Q_OBJECT
private slots:
    void startUpFinishesWhatACrashLeftOpen_data();
    void startUpFinishesWhatACrashLeftOpen();
    void startUpThatCannotFinishEndsTheProgram();
    void takingANumberFinishesWhatWasLeftOnIt_data();
    void takingANumberFinishesWhatWasLeftOnIt();
};

void TestOpenEntries::startUpFinishesWhatACrashLeftOpen_data() {
    QTest::addColumn<bool>("edited");      // the stored receipt kNumber left in an edit
    QTest::addColumn<int>("newLines");     // lines typed for a new issue kOther; -1: none begun
    QTest::addColumn<QStringList>("said"); // what the start-up's message says, line by line
    QTest::newRow("nothing open") << false << -1 << QStringList{};
    QTest::newRow("an edited document")
        << true << -1 << QStringList{"产品入库登记 R0404190001：编辑没有完成，已将其 1 条明细重新计入库存"};
    QTest::newRow("a new document with lines")
        << false << 2 << QStringList{"产品出库单 R0404190002：新增的单据没有确认，已删除录入的 2 条明细"};
    QTest::newRow("a new document before its first line") << false << 0 << QStringList{};
    QTest::newRow("both, in two windows")
        << true << 1
        << QStringList{"产品入库登记 R0404190001：编辑没有完成，已将其 1 条明细重新计入库存",
                       "产品出库单 R0404190002：新增的单据没有确认，已删除录入的 1 条明细"};
}

void TestOpenEntries::startUpFinishesWhatACrashLeftOpen() {
    QFETCH(bool, edited);
    QFETCH(int, newLines);
    QFETCH(QStringList, said);
    ScriptedPrompter prompter;
    TestDatabase database;
    storeDocument(receipt(), kNumber, 5);
    storeDocument(issue(), QStringLiteral("C0404190001"), 2);
    if (edited)
        beginEdit(receipt(), kNumber);
    if (newLines >= 0)
        typeNewDocument(issue(), kOther, newLines);
    db::Database::close();

    shell::WindowRegistry registry;
    int messagesAtLogIn = -1;
    shell::Startup startup(registry, {database.path(), 0,
                                      [&](shell::MainWindow&) {
                                          messagesAtLogIn = int(prompter.messages.size());
                                          return true;
                                      },
                                      documents::finishOpenEntries});
    QVERIFY(startup.run());

    QCOMPARE(messagesAtLogIn, said.isEmpty() ? 0 : 1); // said before the log-in
    if (!said.isEmpty()) {
        QCOMPARE(prompter.last().icon, ui::Icon::Information);
        QCOMPARE(prompter.last().text.split(u'\n').mid(1), said);
    }
    QCOMPARE(total(), 3.0);
    QCOMPARE(stockMismatch(posting::StockClassCode::Finished), QString());
    QCOMPARE(unheldLines(receipt()) + unheldLines(issue()), 0);
    QCOMPARE(journal(), QStringList());
}

void TestOpenEntries::startUpThatCannotFinishEndsTheProgram() {
    ScriptedPrompter prompter;
    TestDatabase database;
    storeDocument(receipt(), kNumber, 5);
    beginEdit(receipt(), kNumber);
    db::Database::close();
    bool loggedIn = false;
    shell::WindowRegistry registry;
    shell::Startup startup(registry, {database.path(), 0,
                                      [&](shell::MainWindow&) {
                                          loggedIn = true;
                                          return true;
                                      },
                                      [] {
                                          db::exec("PRAGMA query_only = ON"); // the file cannot be written
                                          return documents::finishOpenEntries();
                                      }});
    QVERIFY(!startup.run());
    QVERIFY(!loggedIn);
    QCOMPARE(prompter.exits, QList<int>{1});
    QVERIFY(prompter.last().text.startsWith("上次没有完成的单据无法恢复"));
    db::exec("PRAGMA query_only = OFF");
    QCOMPARE(journal(), QStringList{"CK_cprk_Djb R0404190001 edited"}); // for the next start
    QCOMPARE(total(), 0.0);
}

void TestOpenEntries::takingANumberFinishesWhatWasLeftOnIt_data() {
    QTest::addColumn<QString>("left"); // what an unfinished entry left on kNumber
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("linesUnderNumber");
    QTest::addColumn<QStringList>("journal");
    const QString edited = "CK_cprk_Djb R0404190001 edited";
    const QString fresh = "CK_cprk_Djb R0404190001 new";
    QTest::newRow("an edit after an edit left open") << "edited"
                                                     << "edit" << 5.0 << 1 << QStringList{edited};
    QTest::newRow("a delete after an edit left open") << "edited"
                                                      << "delete" << 5.0 << 1 << QStringList{};
    QTest::newRow("a new document after one left open") << "new"
                                                        << "new" << 0.0 << 0 << QStringList{fresh};
    QTest::newRow("a new document over lines without a header") << "unheld"
                                                                << "new" << 0.0 << 0 << QStringList{fresh};
    QTest::newRow("a number typed over to lines without a header")
        << "unheld"
        << "renumber" << 0.0 << 0 << QStringList{fresh};
    QTest::newRow("a number typed over in other case") << "own"
                                                       << "renumber" << 0.0 << 2 << QStringList{fresh};
    QTest::newRow("nothing left") << ""
                                  << "delete" << 0.0 << 0 << QStringList{};
}

void TestOpenEntries::takingANumberFinishesWhatWasLeftOnIt() {
    QFETCH(QString, left);
    QFETCH(QString, action);
    QFETCH(double, total);
    QFETCH(int, linesUnderNumber);
    QFETCH(QStringList, journal);
    TestDatabase database;
    const DocumentKind& kind = receipt();
    const QString from = left == "own" ? QStringLiteral("r0404190001") : kOther;
    if (left == "edited") {
        storeDocument(kind, kNumber, 5);
        beginEdit(kind, kNumber);
    } else if (left == "new") {
        typeNewDocument(kind, kNumber, 2);
    } else if (left == "unheld") {
        insertLine(kind, kNumber, 4);
        insertLine(kind, kNumber, 4);
    }
    if (action == "renumber")
        typeNewDocument(kind, from, left == "own" ? 2 : 1);

    db::Transaction transaction;
    if (action == "edit")
        documents::openEditEntry(kind, kNumber);
    else if (action == "delete")
        documents::finishLeftEntry(kind, kNumber);
    else if (action == "new")
        documents::openNewEntry(kind, kNumber);
    else
        documents::renumberNewEntry(kind, from, kNumber);
    transaction.commit();

    QCOMPARE(::total(), total);
    QCOMPARE(linesOf(kind, kNumber).recordCount(), linesUnderNumber);
    QCOMPARE(::journal(), journal);
}

QTEST_MAIN(TestOpenEntries)
#include "tst_openentries.moc"
