/*
 * Posts finished, semi-finished and defective stock documents through StockPosting against a test
 * database, then reads the totals tables back to show how lines are keyed, summed, reversed and
 * limited. init() gives each test a fresh TestDatabase and cleanup() deletes it. line() builds one
 * line of a fixed product in kLineColumns order and lets a test replace single columns, and
 * lines() wraps such lines in a RecordSet. Direct post() calls run outside any transaction of
 * their own, while postInAnAction() wraps one in db::writeWhole so that a failure rolls the whole
 * document back.
 */
#include "app/db/file/database.h"
#include "app/db/file/fileerrors.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/recordset.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/transaction.h"
#include "documents/stocktotalscheck.h"
#include "posting/stockposting.h"
#include "tests/support/testdatabase.h"

#include <QtTest>

using posting::Direction;
using posting::StockClassCode;
using posting::StockPosting;

namespace {

// line() emits its values in this order, so the RecordSet's column names and values line up.
const QStringList kLineColumns{"cpbh", "cpmc", "gg",   "caizh", "yanse", "dw",
                               "sl",   "cplb", "ckmc", "kcsx",  "kcxx"};

// One line of a finished-product document; overrides replace single columns.
QVariantList line(double quantity, const QVariantMap& overrides = {}) {
    QVariantMap values{{"cpbh", "P0001"},    {"cpmc", "餐桌"}, {"gg", "120*80"}, {"caizh", "橡木"},
                       {"yanse", "原色"},    {"dw", "张"},     {"sl", quantity}, {"cplb", "桌类"},
                       {"ckmc", "成品仓库"}, {"kcsx", "100"},  {"kcxx", "5"}};
    // An override may set a column to a null QVariant, which the tests use for missing values.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        values[it.key()] = it.value();
    QVariantList row;
    // value() gives an invalid QVariant for a column absent from the map, although every column
    // here has a default.
    for (const QString& column : kLineColumns)
        row << values.value(column);
    return row;
}

db::RecordSet lines(const QList<QVariantList>& rows) {
    return db::RecordSet(kLineColumns, rows);
}

// Posts as an entry's action does, in a transaction of its own that a refusal takes back whole.
void postInAnAction(const StockPosting& posting, const db::RecordSet& lines) {
    db::writeWhole({}, [&] { posting.post(lines); });
}

db::RecordSet totals() {
    // Ordering by id gives rows in insertion order, so value() on the result reads the first key
    // posted.
    return db::query(QStringLiteral("SELECT * FROM ck_cp_hzk ORDER BY id"));
}

} // namespace

class TestStockPosting : public QObject {
    Q_OBJECT
private slots:
    void init() { m_database = new TestDatabase; }
    void cleanup() { delete m_database; }

    void receiptInsertsANewKey();
    void existingKeyAddsAndTakesTheLinesLimits();
    void keyDifferingInOneColumnGetsItsOwnRow_data();
    void keyDifferingInOneColumnGetsItsOwnRow();
    void postingAndTheRestoreCheckMeetOnOneKey_data();
    void postingAndTheRestoreCheckMeetOnOneKey();
    void twoLinesOfOneKeyEndInOneRow();
    void missingKeyValuesAreTheEmptyText();
    void issueOfAnUnknownKeyLeavesANegativeRow();
    void unpostOfAPurgedKeyInsertsTheReversedQuantity_data();
    void unpostOfAPurgedKeyInsertsTheReversedQuantity();
    void totalReturningToZeroReadsExactlyZero();
    void quoteInANameIsAnOrdinaryCharacter();
    void missingQuantityCountsAsZero();
    void semiFinishedKeyHasNoColour();
    void defectiveKeyKeepsGoodsTypesApart();
    void failureLeavesNoLinePosted();
    void quantitiesAStockRoomCanHold_data();
    void quantitiesAStockRoomCanHold();

private:
    TestDatabase* m_database = nullptr;
};

void TestStockPosting::receiptInsertsANewKey() {
    StockPosting(StockClassCode::Finished, Direction::Receipt).post(lines({line(3)}));
    const db::RecordSet rows = totals();
    QCOMPARE(rows.recordCount(), 1);
    QCOMPARE(rows.value("sl").toDouble(), 3.0);
    QCOMPARE(rows.text("cpmc"), QStringLiteral("餐桌"));
    QCOMPARE(rows.text("kcsx"), QStringLiteral("100"));
    // A new row receives the quantity in sl only and leaves sl_ts Null.
    QVERIFY(rows.value("sl_ts").isNull());
}

void TestStockPosting::existingKeyAddsAndTakesTheLinesLimits() {
    const StockPosting receipt(StockClassCode::Finished, Direction::Receipt);
    receipt.post(lines({line(3)}));
    // Posting the same key again adds 4 to make 7 and replaces both limits with the line's own,
    // even an empty lower limit.
    receipt.post(lines({line(4, {{"kcsx", "200"}, {"kcxx", ""}})}));
    const db::RecordSet rows = totals();
    QCOMPARE(rows.recordCount(), 1);
    QCOMPARE(rows.value("sl").toDouble(), 7.0);
    QCOMPARE(rows.text("kcsx"), QStringLiteral("200"));
    QCOMPARE(rows.text("kcxx"), QString());
    // Unposting subtracts the 4 to give 3 again, and it too takes the line's upper limit, 150.
    receipt.unpost(lines({line(4, {{"kcsx", "150"}})}));
    QCOMPARE(totals().value("sl").toDouble(), 3.0);
    QCOMPARE(totals().text("kcsx"), QStringLiteral("150"));
}

void TestStockPosting::keyDifferingInOneColumnGetsItsOwnRow_data() {
    QTest::addColumn<QString>("column");
    for (const char* column : {"cpbh", "cplb", "gg", "yanse", "caizh", "dw", "ckmc", "cpmc"})
        QTest::newRow(column) << QString::fromLatin1(column);
}

void TestStockPosting::keyDifferingInOneColumnGetsItsOwnRow() {
    QFETCH(QString, column);
    const StockPosting receipt(StockClassCode::Finished, Direction::Receipt);
    receipt.post(lines({line(1)}));
    // Every listed column is part of the key, so changing any single one to 其它 gives a second row
    // instead of adding to the first; the limits kcsx and kcxx are not key columns, as the test
    // above shows.
    receipt.post(lines({line(2, {{column, "其它"}})}));
    QCOMPARE(totals().recordCount(), 2);
}

// Two stored lines of one receipt whose colours differ as the row says ('|' stands for a NUL, as a
// hand-mended file may hold): posting makes of them the totals that the restore's check finds right.
void TestStockPosting::postingAndTheRestoreCheckMeetOnOneKey_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("expected"); // each total row: colour = quantity
    QTest::newRow("only past a NUL") << "a|b"
                                     << "a|c" << QStringList{"ab = 3", "ac = 4"};
    QTest::newRow("a NUL and none") << "a|b"
                                    << "ab" << QStringList{"ab = 7"};
    QTest::newRow("only in case") << "Ab"
                                  << "aB" << QStringList{"Ab = 7"};
}

void TestStockPosting::postingAndTheRestoreCheckMeetOnOneKey() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, expected);
    // The header row R1 gives the lines a document. Each '|' is replaced by char(0) inside the
    // SQL, so the stored colour holds a real NUL.
    db::exec("INSERT INTO ck_cprk_h (rkdh) VALUES ('R1')");
    for (const auto& [colour, quantity] : {std::pair{first, 3}, {second, 4}})
        db::exec("INSERT INTO ck_cprk_b (rkdh, cpbh, cpmc, yanse, sl, ckmc) "
                 "VALUES ('R1', 'P0001', '餐桌', replace(?, '|', char(0)), ?, '成品仓库')",
                 {colour, quantity});
    postInAnAction(StockPosting(StockClassCode::Finished, Direction::Receipt),
                   db::query("SELECT * FROM ck_cprk_b ORDER BY id"));
    QStringList rows;
    const db::RecordSet stored = totals();
    for (int row = 0; row < stored.recordCount(); ++row)
        rows << stored.valueAt(row, "yanse").toString() + " = " + stored.valueAt(row, "sl").toString();
    // The rows read back show colours without their NUL. a|b and a|c, which differ only after the
    // NUL, still get two rows of 3 and 4. a|b and ab merge into 7, and Ab and aB also merge,
    // keeping the first spelling.
    QCOMPARE(rows, expected);
    try {
        // checkStockTotals throws NotStockroomFile when the totals differ from what it finds
        // right, and its description becomes the failure message.
        documents::checkStockTotals(db::Database::connection());
    } catch (const db::NotStockroomFile& refusal) {
        QFAIL(qPrintable(refusal.description()));
    }
}

void TestStockPosting::twoLinesOfOneKeyEndInOneRow() {
    StockPosting(StockClassCode::Finished, Direction::Receipt).post(lines({line(1), line(2.5)}));
    QCOMPARE(totals().recordCount(), 1);
    QCOMPARE(totals().value("sl").toDouble(), 3.5);
}

void TestStockPosting::missingKeyValuesAreTheEmptyText() {
    const StockPosting receipt(StockClassCode::Finished, Direction::Receipt);
    receipt.post(lines({line(1, {{"yanse", QVariant()}, {"gg", QVariant()}})}));
    receipt.post(lines({line(1, {{"yanse", QVariant()}, {"gg", QVariant()}})}));
    const db::RecordSet rows = totals();
    QCOMPARE(rows.recordCount(), 1);
    // A null colour is stored as the empty text, not Null, so both postings match one key and add
    // up to 2.
    QVERIFY(!rows.value("yanse").isNull());
    QCOMPARE(rows.text("yanse"), QString());
    QCOMPARE(rows.value("sl").toDouble(), 2.0);
}

void TestStockPosting::issueOfAnUnknownKeyLeavesANegativeRow() {
    StockPosting(StockClassCode::Finished, Direction::Issue).post(lines({line(2.5)}));
    // An issue of a key that has no row inserts one holding the negated quantity instead of
    // refusing.
    QCOMPARE(totals().value("sl").toDouble(), -2.5);
}

void TestStockPosting::unpostOfAPurgedKeyInsertsTheReversedQuantity_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("expected");
    QTest::newRow("receipt") << int(Direction::Receipt) << -4.0;
    QTest::newRow("issue") << int(Direction::Issue) << 4.0;
}

void TestStockPosting::unpostOfAPurgedKeyInsertsTheReversedQuantity() {
    QFETCH(int, direction);
    QFETCH(double, expected);
    const StockPosting posting(StockClassCode::Finished, Direction(direction));
    posting.post(lines({line(4)}));
    db::exec(QStringLiteral("DELETE FROM ck_cp_hzk")); // the statistics purge
    // With the row gone, unpost inserts the reversal: -4 when a receipt is taken back and +4 when
    // an issue is.
    posting.unpost(lines({line(4)}));
    QCOMPARE(totals().recordCount(), 1);
    QCOMPARE(totals().value("sl").toDouble(), expected);
}

void TestStockPosting::totalReturningToZeroReadsExactlyZero() {
    const StockPosting receipt(StockClassCode::Finished, Direction::Receipt);
    receipt.post(lines({line(0.1), line(0.2)}));
    StockPosting(StockClassCode::Finished, Direction::Issue).post(lines({line(0.3)}));
    // In doubles, 0.1 + 0.2 - 0.3 is about 5.55e-17, not zero, yet the total must read exactly 0.0
    // so that val(sl) = 0 in SQL finds the row.
    QCOMPARE(totals().value("sl").toDouble(), 0.0);
    QCOMPARE(
        db::query(QStringLiteral("SELECT count(*) AS n FROM ck_cp_hzk WHERE val(sl) = 0")).value("n").toInt(),
        1);
}

void TestStockPosting::quoteInANameIsAnOrdinaryCharacter() {
    const StockPosting receipt(StockClassCode::Finished, Direction::Receipt);
    // The apostrophe is stored and matched as an ordinary character, so the second posting finds
    // the same key and adds to it.
    receipt.post(lines({line(1, {{"cpmc", "O'Neil 椅"}})}));
    receipt.post(lines({line(1, {{"cpmc", "O'Neil 椅"}})}));
    QCOMPARE(totals().text("cpmc"), QStringLiteral("O'Neil 椅"));
    QCOMPARE(totals().value("sl").toDouble(), 2.0);
}

void TestStockPosting::missingQuantityCountsAsZero() {
    // A null quantity adds 0, so the new row exists and holds 0.
    StockPosting(StockClassCode::Finished, Direction::Receipt).post(lines({line(0, {{"sl", QVariant()}})}));
    QCOMPARE(totals().value("sl").toDouble(), 0.0);
}

void TestStockPosting::semiFinishedKeyHasNoColour() {
    // Semi-finished lines have no yanse column. Two identical issue lines of 6 end in one row of
    // -12 in ck_bcp_hzk.
    const QStringList columns{"cpbh", "cpmc", "gg", "caizh", "dw", "sl", "cplb", "ckmc", "kcsx", "kcxx"};
    const QVariantList row{"P0002", "椅面", "40*40", "松木", "块", 6.0, "半成品", "半成品库", "", ""};
    const StockPosting posting(StockClassCode::SemiFinished, Direction::Issue);
    posting.post(db::RecordSet(columns, {row, row}));
    const db::RecordSet rows = db::query(QStringLiteral("SELECT * FROM ck_bcp_hzk"));
    QCOMPARE(rows.recordCount(), 1);
    QCOMPARE(rows.value("sl").toDouble(), -12.0);
}

void TestStockPosting::defectiveKeyKeepsGoodsTypesApart() {
    QStringList columns = kLineColumns;
    // Defective lines add cp_lx, and lines that differ only there get separate rows in ck_ccp_hzk.
    columns << "cp_lx";
    const StockPosting receipt(StockClassCode::Defective, Direction::Receipt);
    receipt.post(db::RecordSet(columns, {line(1) << "成品", line(1) << "原材料"}));
    QCOMPARE(db::query(QStringLiteral("SELECT * FROM ck_ccp_hzk")).recordCount(), 2);
}

void TestStockPosting::failureLeavesNoLinePosted() {
    // The temporary trigger aborts any insert of a row named 坏. The second line therefore fails
    // after the first line's row has already been inserted.
    db::exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON ck_cp_hzk WHEN NEW.cpmc = '坏' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const StockPosting receipt(StockClassCode::Finished, Direction::Receipt);
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             postInAnAction(receipt, lines({line(1), line(1, {{"cpmc", "坏"}})})));
    // Because the posting ran in its own transaction, the first line's row is taken back too.
    QCOMPARE(totals().recordCount(), 0);
}

void TestStockPosting::quantitiesAStockRoomCanHold_data() {
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QVariant>("total"); // after the receipt; invalid: refused
    // A default QVariant is invalid, which marks the rows that must be refused.
    const QVariant refused;
    QTest::newRow("1e303") << QVariant(1e303) << refused;
    QTest::newRow("1e9") << QVariant(1e9) << refused;
    QTest::newRow("-1e9") << QVariant(-1e9) << refused;
    QTest::newRow("NaN") << QVariant(qQNaN()) << refused;
    QTest::newRow("infinity") << QVariant(qInf()) << refused;
    QTest::newRow("long typed number") << QVariant(QString("1" + QString(303, u'0'))) << refused;
    // With 100 already in stock, 999999900 would make 1000000000, past the limit, while 999999899
    // makes 999999999, the largest total accepted.
    QTest::newRow("total past the limit") << QVariant(999999900.0) << refused;
    QTest::newRow("total at the limit") << QVariant(999999899.0) << QVariant(999999999.0);
    // The text NaN is not read as a number, so it counts as zero and the total stays at 100.
    QTest::newRow("text NaN is no number") << QVariant("NaN") << QVariant(100.0);
    // Full-width digits, minus and point are read like their ASCII forms: １２ adds 12 to make 112,
    // －３ makes 97 and ０．５ makes 100.5.
    QTest::newRow("full-width digits") << QVariant(QStringLiteral("１２")) << QVariant(112.0);
    QTest::newRow("full-width minus") << QVariant(QStringLiteral("－３")) << QVariant(97.0);
    QTest::newRow("full-width point") << QVariant(QStringLiteral("０．５")) << QVariant(100.5);
}

// A quantity, or a total, that a stock room cannot hold refuses the whole posting, and says so.
void TestStockPosting::quantitiesAStockRoomCanHold() {
    QFETCH(QVariant, quantity);
    QFETCH(QVariant, total);
    const StockPosting receipt(StockClassCode::Finished, Direction::Receipt);
    receipt.post(lines({line(100)}));
    // The first line is a new key, 书桌, so a refusal must also undo its insert; the second line is
    // the existing key carrying the quantity under test.
    const db::RecordSet document = lines({line(1, {{"cpmc", "书桌"}}), line(0, {{"sl", quantity}})});
    if (!total.isValid()) {
        try {
            postInAnAction(receipt, document);
            QFAIL("the posting must be refused");
        } catch (const db::DbError& error) {
            QVERIFY2(error.description().contains(QStringLiteral("超出了库存能记的范围")),
                     qPrintable(error.description()));
        }
        // After a refusal only the first posting's row remains, still at 100.
        QCOMPARE(totals().recordCount(), 1);
        QCOMPARE(totals().value("sl").toDouble(), 100.0);
        return;
    }
    receipt.post(document);
    const db::RecordSet rows = totals();
    // The two rows are the original key and 书桌. totals() orders by id, so value() reads the
    // original key's new total.
    QCOMPARE(rows.recordCount(), 2);
    QCOMPARE(rows.value("sl").toDouble(), total.toDouble());
}

QTEST_GUILESS_MAIN(TestStockPosting)
#include "tst_stockposting.moc"
