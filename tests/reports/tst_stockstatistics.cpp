/*
 * Tests the stock statistics report against a fresh TestDatabase for each test function and each
 * data row. Rows are put into the totals tables with reportdata::addTotal. They then go through
 * reports::maintainTotals, which writes the sl_ts mark and purges rows, or through
 * reports::filterTotals and listTotals, which read them back. The tests pin down four things: the
 * mark each quantity gets against its kcsx and kcxx limits, which rows the purge drops, which rows
 * are updated, and how the filters and the sort order combine.
 */
#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "reports/statisticskind.h"
#include "reports/stockstatistics.h"
#include "tests/reports/reportdata.h"
#include "tests/support/testdatabase.h"

#include <QtTest>

using reports::Alarm;

namespace {

// Dereferences the lookup without a check, so every test that calls this relies on statisticsKind
// finding that key.
const reports::StatisticsKind& finished() {
    return *reports::statisticsKind("Ck_CP_KcTjB");
}

using reportdata::column;

} // namespace

class TestStockStatistics : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init and cleanup around every test function and every data row, so each case
    // starts on a database of its own.
    void init() { m_database.reset(new TestDatabase); }
    void cleanup() { m_database.reset(); }

    void marksAndPurge_data();
    void marksAndPurge();
    void onlyChangedMarksAreWritten();
    void defectiveGoodsArePurgedWithoutMarks();
    void failedUpkeepLeavesTheTableAsItWas();
    void filters_data();
    void filters();
    void listingKeepsRowsWithoutName();

private:
    // Owned here and reset in cleanup, so one case's database is gone before the next case's is
    // made.
    std::unique_ptr<TestDatabase> m_database;
};

// One row per case: its quantity and limits give a mark, or "deleted" when the row goes.
void TestStockStatistics::marksAndPurge_data() {
    // Quantity and limits are QVariant so that a null value can be passed, and the limits are text
    // so that empty text and text with a unit can be tried.
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QVariant>("upper");
    QTest::addColumn<QVariant>("lower");
    QTest::addColumn<QString>("expected");
    QTest::newRow("below lower") << QVariant(5.0) << QVariant("100") << QVariant("10") << "↓";
    QTest::newRow("above upper") << QVariant(150.0) << QVariant("100") << QVariant("10") << "↑";
    QTest::newRow("within") << QVariant(50.0) << QVariant("100") << QVariant("10") << " ";
    QTest::newRow("on the lower limit") << QVariant(10.0) << QVariant("100") << QVariant("10") << " ";
    QTest::newRow("on the upper limit") << QVariant(100.0) << QVariant("100") << QVariant("10") << " ";
    QTest::newRow("just below the lower limit")
        << QVariant(9.999) << QVariant("100") << QVariant("10") << "↓";
    QTest::newRow("just above the upper limit")
        << QVariant(100.001) << QVariant("100") << QVariant("10") << "↑";
    // The expected marks match both limits being read as 0: 3 lies above 0 and -3 lies below it.
    QTest::newRow("empty limits, positive") << QVariant(3.0) << QVariant("") << QVariant("") << "↑";
    QTest::newRow("empty limits, negative") << QVariant(-3.0) << QVariant("") << QVariant("") << "↓";
    QTest::newRow("Null limits") << QVariant(3.0) << QVariant() << QVariant() << "↑";
    // 15 is above the upper limit 10 and below the lower limit 20, and the expected ↑ shows that
    // the above mark wins when both hold.
    QTest::newRow("lower above upper, between") << QVariant(15.0) << QVariant("10") << QVariant("20") << "↑";
    // The blank mark means the leading numbers 20 and 10 count as the limits despite the unit
    // after them, and 12 lies between them.
    QTest::newRow("limit text with a unit") << QVariant(12.0) << QVariant("20件") << QVariant("10件") << " ";
    QTest::newRow("zero") << QVariant(0.0) << QVariant("100") << QVariant("10") << "deleted";
    // In doubles this sum is about 5.55e-17, not exactly 0, yet the row must still be purged.
    QTest::newRow("0.1+0.2-0.3") << QVariant(0.1 + 0.2 - 0.3) << QVariant("100") << QVariant("10")
                                 << "deleted";
    QTest::newRow("negative rounding residue")
        << QVariant(-4e-9) << QVariant("") << QVariant("") << "deleted";
    // Together with the -4e-9 row, this places the purge's tolerance for zero somewhere between
    // 4e-9 and 1e-6 in size.
    QTest::newRow("one millionth stays") << QVariant(0.000001) << QVariant("100") << QVariant("0") << " ";
    QTest::newRow("Null quantity") << QVariant() << QVariant("100") << QVariant("10") << "deleted";
}

void TestStockStatistics::marksAndPurge() {
    QFETCH(QVariant, quantity);
    QFETCH(QVariant, upper);
    QFETCH(QVariant, lower);
    QFETCH(QString, expected);
    reportdata::addTotal("ck_cp_hzk", {{"cpmc", "椅子"}, {"sl", quantity}, {"kcsx", upper}, {"kcxx", lower}});

    reports::maintainTotals(finished());

    // A count of zero shows that the purge removed the row; otherwise its one mark is checked.
    const db::RecordSet rows = db::query("SELECT sl_ts FROM ck_cp_hzk");
    if (expected == "deleted") {
        QCOMPARE(rows.recordCount(), 0);
    } else {
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.valueAt(0, "sl_ts").toString(), expected);
    }
}

void TestStockStatistics::onlyChangedMarksAreWritten() {
    reportdata::addTotal("ck_cp_hzk", {{"cpmc", "椅子"}, {"sl", 5}, {"kcsx", "100"}, {"kcxx", "10"}});
    reportdata::addTotal("ck_cp_hzk", {{"cpmc", "桌子"}, {"sl", 50}, {"kcsx", "100"}, {"kcxx", "10"}});
    // The temp trigger adds one row to writes for every UPDATE on ck_cp_hzk, which counts the rows
    // actually rewritten.
    db::exec("CREATE TEMP TABLE writes (id INTEGER)");
    db::exec("CREATE TEMP TRIGGER count_writes AFTER UPDATE ON ck_cp_hzk BEGIN INSERT INTO writes VALUES "
             "(new.id); "
             "END");

    // Both rows get their first mark (↓ for 5, blank for 50), giving two writes, and the second
    // run changes nothing.
    reports::maintainTotals(finished());
    QCOMPARE(reportdata::count("writes"), 2);
    reports::maintainTotals(finished());
    QCOMPARE(reportdata::count("writes"), 2);
    // This UPDATE fires the trigger itself, and the upkeep that follows rewrites only 桌子, whose
    // 500 is now above 100.
    db::exec("UPDATE ck_cp_hzk SET sl = 500 WHERE cpmc = '桌子'");
    reports::maintainTotals(finished());
    QCOMPARE(reportdata::count("writes"), 4); // the quantity change and the new mark
    QCOMPARE(db::query("SELECT sl_ts FROM ck_cp_hzk WHERE cpmc = '桌子'").valueAt(0, "sl_ts").toString(),
             "↑");
}

// Uses the second kind, whose table is ck_ccp_hzk: the row with sl 0 is purged and the one with sl
// 2 stays.
void TestStockStatistics::defectiveGoodsArePurgedWithoutMarks() {
    reportdata::addTotal("ck_ccp_hzk", {{"cpmc", "椅子"}, {"sl", 0}, {"cp_lx", "成品"}});
    reportdata::addTotal("ck_ccp_hzk", {{"cpmc", "桌子"}, {"sl", 2}, {"cp_lx", "半成品"}});
    reports::maintainTotals(*reports::statisticsKind("CK_CcP_KcTjB"));
    QCOMPARE(column(db::query("SELECT cpmc FROM ck_ccp_hzk"), "cpmc"), QStringList{"桌子"});
}

// The row with sl 0 forces a DELETE, which the trigger aborts, so maintainTotals must throw
// DbError and keep both rows; 椅子's ↓ mark must not survive either.
void TestStockStatistics::failedUpkeepLeavesTheTableAsItWas() {
    reportdata::addTotal("ck_cp_hzk", {{"cpmc", "椅子"}, {"sl", 5}, {"kcsx", "100"}, {"kcxx", "10"}});
    reportdata::addTotal("ck_cp_hzk", {{"cpmc", "桌子"}, {"sl", 0}});
    db::exec(
        "CREATE TEMP TRIGGER refuse BEFORE DELETE ON ck_cp_hzk BEGIN SELECT RAISE(ABORT, '磁盘已满'); END");

    QVERIFY_THROWS_EXCEPTION(db::DbError, reports::maintainTotals(finished()));

    const db::RecordSet rows = db::query("SELECT cpmc, sl_ts FROM ck_cp_hzk ORDER BY id");
    QCOMPARE(rows.recordCount(), 2);
    QVERIFY(rows.valueAt(0, "sl_ts").isNull()); // the marks went back with the purge
}

// Going by the rows added in filters(), texts[0] filters the warehouse, [2] the material, [3] the
// name and [4] the size; no row here sets [1].
void TestStockStatistics::filters_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QStringList>("names");
    const QStringList onTheLimits{"L10", "L9.999", "U100", "U100.001"};
    // Names sort as text within a warehouse, so L10 comes before L9.999, and the nameless row in
    // 二号仓库 is missing.
    QTest::newRow("nothing set") << QStringList{"", "", "", "", ""} << int(Alarm::All)
                                 << onTheLimits + QStringList{"O'Brien 椅", "柜子", "桌子", "椅子"};
    QTest::newRow("warehouse") << QStringList{"成品仓库", "", "", "", ""} << int(Alarm::All)
                               << QStringList{"柜子", "桌子", "椅子"};
    // Surrounding blanks are trimmed, and text of blanks only counts as no filter at all.
    QTest::newRow("blanks around") << QStringList{"  成品仓库 ", "", "", "", ""} << int(Alarm::All)
                                   << QStringList{"柜子", "桌子", "椅子"};
    QTest::newRow("blanks only") << QStringList{"   ", "", "", "", ""} << int(Alarm::All)
                                 << onTheLimits + QStringList{"O'Brien 椅", "柜子", "桌子", "椅子"};
    // The name holds a quote and must match just its own row.
    QTest::newRow("a quote") << QStringList{"", "", "", "O'Brien 椅", ""} << int(Alarm::All)
                             << QStringList{"O'Brien 椅"};
    QTest::newRow("warehouse, material and size")
        << QStringList{"成品仓库", "", "松木", "", "1200"} << int(Alarm::All) << QStringList{"桌子"};
    // Only 9.999 and 5 lie below 10, and L10, which sits on the limit, is not counted as below.
    QTest::newRow("below lower") << QStringList{"", "", "", "", ""} << int(Alarm::Below)
                                 << QStringList{"L9.999", "椅子"};
    // 100.001, 200 and 500 lie above 100, while U100 on the limit is left out.
    QTest::newRow("above upper") << QStringList{"", "", "", "", ""} << int(Alarm::Above)
                                 << QStringList{"U100.001", "O'Brien 椅", "柜子"};
    QTest::newRow("within, warehouse")
        << QStringList{"成品仓库", "", "", "", ""} << int(Alarm::Within) << QStringList{"桌子"};
    // Both limit rows count as within, and their neighbours just past the limits do not.
    QTest::newRow("within, on the limits")
        << QStringList{"三号仓库", "", "", "", ""} << int(Alarm::Within) << QStringList{"L10", "U100"};
    // A warehouse and a name that never occur together give no rows, so the filters combine with
    // AND.
    QTest::newRow("matching nothing")
        << QStringList{"成品仓库", "", "", "O'Brien 椅", ""} << int(Alarm::All) << QStringList{};
}

// Rows come ordered by warehouse, category, material, name and size; rows without a name never come.
void TestStockStatistics::filters() {
    QFETCH(QStringList, texts);
    QFETCH(int, alarm);
    QFETCH(QStringList, names);
    // Every row gets the same category and the limits 100 and 10, so only warehouse, name,
    // material, size and quantity vary.
    const auto add = [](const char* warehouse, const char* name, const char* material, const char* size,
                        double quantity) {
        reportdata::addTotal("ck_cp_hzk", {{"ckmc", warehouse},
                                           {"cplb", "家具"},
                                           {"cpmc", name},
                                           {"caizh", material},
                                           {"gg", size},
                                           {"sl", quantity},
                                           {"kcsx", "100"},
                                           {"kcxx", "10"}});
    };
    add("成品仓库", "桌子", "松木", "1200", 50);
    add("成品仓库", "椅子", "橡木", "450", 5);
    add("成品仓库", "柜子", "松木", "800", 500);
    add("二号仓库", "O'Brien 椅", "松木", "450", 200);
    add("二号仓库", "", "松木", "450", 50);
    // On each limit and just past it: a limit itself lies within.
    add("三号仓库", "L10", "松木", "450", 10);
    add("三号仓库", "L9.999", "松木", "450", 9.999);
    add("三号仓库", "U100", "松木", "450", 100);
    add("三号仓库", "U100.001", "松木", "450", 100.001);

    // The alarm travels through the data table as an int and is cast back to Alarm here.
    const db::RecordSet rows = reports::filterTotals(finished(), texts, Alarm(alarm));
    QCOMPARE(column(rows, "cpmc"), names);
}

// listTotals keeps the row with an empty name while filterTotals, given no texts and Alarm::All,
// drops it: 2 rows against 1.
void TestStockStatistics::listingKeepsRowsWithoutName() {
    reportdata::addTotal("ck_cp_hzk", {{"ckmc", "成品仓库"}, {"cpmc", ""}, {"sl", 1}});
    reportdata::addTotal("ck_cp_hzk", {{"ckmc", "成品仓库"}, {"cpmc", "桌子"}, {"sl", 1}});
    QCOMPARE(reports::listTotals(finished()).recordCount(), 2);
    QCOMPARE(reports::filterTotals(finished(), {}, Alarm::All).recordCount(), 1);
}

QTEST_GUILESS_MAIN(TestStockStatistics)
#include "tst_stockstatistics.moc"
