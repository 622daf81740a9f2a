/*
 * Checks the movement queries the reports read: detail lines over a period, the unperioded list,
 * per-item summaries and the filter value lists. init gives each test row a fresh TestDatabase and
 * cleanup drops it, so every test writes its own documents. Most tests write through receipt,
 * which puts one header and one line sharing a number into the ck_cprk pair. Results are compared
 * as text columns through reportdata::column, and sums through db::vbText, so both the order and
 * the shown format are checked.
 */
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "reports/filters.h"
#include "reports/movementkind.h"
#include "reports/movementqueries.h"
#include "tests/reports/reportdata.h"
#include "tests/support/testdatabase.h"

#include <QtTest>

using reports::Period;

namespace {

// Dereferences what movementKind returns, so the name must be one it knows.
const reports::MovementKind& kindNamed(const char* name) {
    return *reports::movementKind(QString::fromLatin1(name));
}

using reportdata::column;

// A finished-product receipt of one line.
void receipt(const QString& number, const QVariant& date, const QVariantHash& line) {
    // The header goes into ck_cprk_h under rkdh with the given date, which may be Null.
    reportdata::addHeader("ck_cprk", "rkdh", number, date);
    QVariantHash values = line;
    // rkdh is set after the copy, so it overrides any rkdh in line and the line always joins its
    // header.
    values.insert("rkdh", number);
    reportdata::addLine("ck_cprk", values);
}

// cplb, caizh, dw and yanse are fixed, so two items differ only in warehouse, name, size or
// quantity unless a caller changes them.
QVariantHash item(const char* warehouse, const char* name, const char* size, double quantity) {
    return {{"ckmc", warehouse}, {"cplb", "家具"}, {"cpmc", name},   {"gg", size},
            {"caizh", "松木"},   {"dw", "件"},     {"sl", quantity}, {"yanse", "本色"}};
}

} // namespace

class TestMovementQueries : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and each data row, so no rows carry over between
    // them.
    void init() { m_database.reset(new TestDatabase); }
    void cleanup() { m_database.reset(); }

    void periodBoundaries_data();
    void periodBoundaries();
    void periodRefusesStartAfterEnd();
    void loadListsEveryDatedOrUndatedDocument();
    void filters_data();
    void filters();
    void summarySumsPerItem_data();
    void summarySumsPerItem();
    void summaryOrdersByPrintGroups();
    void defectiveSummaryGroupsByGoodsType();
    void semiFinishedHasNoColour();
    void filterListsOfferEveryStoredValueOnce();
    void filterListsOfAMissingTableReportTheFailure();

private:
    std::unique_ptr<TestDatabase> m_database;
};

// periodBoundaries writes receipts R1 to R7. R7 has no date, and no period lists it.
void TestMovementQueries::periodBoundaries_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QStringList>("numbers");
    // R4 is stored with the time 23:59:59 and still falls in a period that ends that day.
    QTest::newRow("same day") << QDate(2004, 4, 19) << QDate(2004, 4, 19) << QStringList{"R3", "R4"};
    QTest::newRow("ends included") << QDate(2004, 4, 19) << QDate(2004, 9, 30)
                                   << QStringList{"R3", "R4", "R5"};
    QTest::newRow("into a two-digit month")
        << QDate(2004, 9, 30) << QDate(2004, 10, 1) << QStringList{"R5", "R6"};
    QTest::newRow("into a new year") << QDate(2003, 12, 31) << QDate(2004, 1, 1) << QStringList{"R1", "R2"};
    // There is no receipt on the 18th, so this one-day period gives an empty list.
    QTest::newRow("the day before") << QDate(2004, 4, 18) << QDate(2004, 4, 18) << QStringList{};
    QTest::newRow("whole history") << QDate(2000, 1, 1) << QDate(2010, 1, 1)
                                   << QStringList{"R1", "R2", "R3", "R4", "R5", "R6"};
}

// A stored date with a time of day still belongs to its day; the shown date is year/month/day.
void TestMovementQueries::periodBoundaries() {
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QStringList, numbers);
    receipt("R1", "2003-12-31", item("成品仓库", "桌子", "1", 1));
    receipt("R2", "2004-01-01", item("成品仓库", "桌子", "2", 1));
    receipt("R3", "2004-04-19", item("成品仓库", "桌子", "3", 1));
    receipt("R4", "2004-04-19 23:59:59", item("成品仓库", "桌子", "4", 1));
    receipt("R5", "2004-09-30", item("成品仓库", "桌子", "5", 1));
    receipt("R6", "2004-10-01", item("成品仓库", "桌子", "6", 1));
    receipt("R7", QVariant(), item("成品仓库", "桌子", "7", 1));

    const db::RecordSet rows = reports::detailMovements(kindNamed("Ck_CpRk_CxTjB"), {}, {start, end});
    QCOMPARE(column(rows, "rkdh"), numbers);
    // When R3 comes first, row 1 is R4, whose stored time must not show: its date reads
    // 2004/04/19.
    if (!numbers.isEmpty() && numbers.first() == "R3")
        QCOMPARE(rows.valueAt(1, "djrq").toString(), "2004/04/19");
}

void TestMovementQueries::periodRefusesStartAfterEnd() {
    // A start one day after the end is invalid; a one-day period whose start equals its end is
    // valid.
    QVERIFY(!Period({QDate(2004, 4, 20), QDate(2004, 4, 19)}).isValid());
    QVERIFY(Period({QDate(2004, 4, 19), QDate(2004, 4, 19)}).isValid());
    // The refusal text is compared character for character, final full stop included.
    QCOMPARE(reports::periodRefusal(), "选定的起始日期不能大于截止日期.");
}

// The first list has no period: every line with a header, whatever its date; lines without a header or
// a number never show.
void TestMovementQueries::loadListsEveryDatedOrUndatedDocument() {
    receipt("R1", "1999-01-01", item("成品仓库", "桌子", "1", 1));
    receipt("R2", QVariant(), item("成品仓库", "桌子", "2", 1));
    // R9 has a line but no header, and the next line has no number, so neither is listed.
    reportdata::addLine("ck_cprk", {{"rkdh", "R9"}, {"cpmc", "孤儿"}});
    reportdata::addLine("ck_cprk", {{"cpmc", "无号"}});
    const db::RecordSet rows = reports::listMovements(kindNamed("Ck_CpRk_CxTjB"));
    QCOMPARE(column(rows, "rkdh"), (QStringList{"R2", "R1"})); // ordered by date, an undated one first
    QCOMPARE(rows.columns(), (QStringList{"djrq", "rklx", "cgy", "rkdh", "cplb", "cpbh", "cpmc", "gg",
                                          "caizh", "yanse", "dw", "sl", "ckmc"}));
}

// The texts go by position, as the all-five row shows with the values of ckmc, cplb, caizh, cpmc
// and gg. A shorter list leaves the later filters unset.
void TestMovementQueries::filters_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("numbers");
    // Unfiltered, the 二号仓库 lines R2 and R4 come before the 成品仓库 lines R1 and R3, each pair with
    // its earlier receipt first.
    QTest::newRow("none") << QStringList{} << QStringList{"R2", "R4", "R1", "R3"};
    QTest::newRow("warehouse") << QStringList{"成品仓库"} << QStringList{"R1", "R3"};
    QTest::newRow("warehouse and name") << QStringList{"成品仓库", "", "", "桌子"} << QStringList{"R1"};
    QTest::newRow("name and size") << QStringList{"", "", "", "O'Neil 柜", "800"} << QStringList{"R4"};
    // The blanks around the name are dropped and the apostrophe matches as a plain character, so
    // both O'Neil lines match.
    QTest::newRow("a quote, blanks around")
        << QStringList{"", "", "", " O'Neil 柜 ", ""} << QStringList{"R2", "R4"};
    // Every item shares cplb and caizh, so these two filters keep all four lines.
    QTest::newRow("category and material")
        << QStringList{"", "家具", "松木"} << QStringList{"R2", "R4", "R1", "R3"};
    QTest::newRow("all five") << QStringList{"成品仓库", "家具", "松木", "椅子", "450"} << QStringList{"R3"};
    // Texts made only of blanks filter nothing.
    QTest::newRow("blanks only") << QStringList{" ", "  ", "", "", " "}
                                 << QStringList{"R2", "R4", "R1", "R3"};
    QTest::newRow("nothing matches") << QStringList{"二号仓库", "", "", "桌子"} << QStringList{};
}

void TestMovementQueries::filters() {
    QFETCH(QStringList, texts);
    QFETCH(QStringList, numbers);
    // Four receipts dated 1 to 4 April, all inside the April period used below.
    receipt("R1", "2004-04-01", item("成品仓库", "桌子", "1200", 1));
    receipt("R2", "2004-04-02", item("二号仓库", "O'Neil 柜", "600", 1));
    receipt("R3", "2004-04-03", item("成品仓库", "椅子", "450", 1));
    receipt("R4", "2004-04-04", item("二号仓库", "O'Neil 柜", "800", 1));
    const db::RecordSet rows =
        reports::detailMovements(kindNamed("Ck_CpRk_CxTjB"), texts, {QDate(2004, 4, 1), QDate(2004, 4, 30)});
    QCOMPARE(column(rows, "rkdh"), numbers);
}

// One row per item and warehouse, its quantity the sum of its lines as they read, without a sum's drift; a
// colour of its own makes a row of its own; lines outside the period do not count; lines without a quantity
// sum to none. A period of most documents reads the lines in group order, a short one finds its documents by
// date: the sums and their order are the same.
void TestMovementQueries::summarySumsPerItem_data() {
    QTest::addColumn<int>("documentsOutside");
    QTest::addColumn<QVariantList>("quantities"); // of the lines of one item
    QTest::addColumn<QString>("summed");          // the sum as the grid and the print show it
    // 0.1 plus 0.2 must read 0.3, not the longer digits of the binary sum. The row with 12 May
    // receipts outside the period leaves few documents inside it, so both ways of reading the
    // lines must give this result.
    QTest::newRow("most documents in the period") << 0 << QVariantList{0.1, 0.2} << "0.3";
    QTest::newRow("few documents in the period") << 12 << QVariantList{0.1, 0.2} << "0.3";
    // Example: 0.1234567 + 1.0000004 reads 1.1234571, with all seven decimals kept.
    QTest::newRow("seven decimals") << 0 << QVariantList{0.1234567, 1.0000004} << "1.1234571";
    QTest::newRow("less than a millionth") << 0 << QVariantList{0.0000004} << "4e-07";
    QTest::newRow("a hundred tenths") << 0 << QVariantList(100, 0.1) << "10";
    // Lines that cancel must read exactly 0, not a tiny remainder.
    QTest::newRow("in and out again") << 0 << QVariantList{0.1, 0.2, -0.3} << "0";
    QTest::newRow("in and out again near the smallest normal")
        << 0 << QVariantList{1e-291, 2e-291, -3e-291} << "0";
    // Sizes too small for a normal digit: the sum as added, as the lines themselves read, never Null.
    QTest::newRow("a size below the smallest normal") << 0 << QVariantList{1e-320} << "9.99988867182683e-321";
    QTest::newRow("the smallest size twice")
        << 0 << QVariantList{4.9e-324, 4.9e-324} << "9.88131291682493e-324";
    QTest::newRow("a size whose rounding unit is below the smallest normal")
        << 0 << QVariantList{1e-309} << "1e-309";
}

void TestMovementQueries::summarySumsPerItem() {
    QFETCH(int, documentsOutside);
    QFETCH(QVariantList, quantities);
    QFETCH(QString, summed);
    for (int i = 0; i < documentsOutside; ++i)
        receipt(QStringLiteral("X%1").arg(i), "2004-05-01", item("一号仓库", "桌子", "1200", 1));
    // One receipt per quantity, all for one item, so they sum into a single row.
    for (int i = 0; i < quantities.size(); ++i)
        receipt(QStringLiteral("R1%1").arg(i), "2004-04-01",
                item("成品仓库", "桌子", "1200", quantities.at(i).toDouble()));
    // The same item except for yanse, so it gets its own row with quantity 5.
    QVariantHash red = item("成品仓库", "桌子", "1200", 5);
    red.insert("yanse", "红");
    receipt("R3", "2004-04-03", red);
    // R4 matches the item but falls in May, so its 100 must be missing from the sum.
    receipt("R4", "2004-05-03", item("成品仓库", "桌子", "1200", 100));
    // The sl column is removed, so this line stores no quantity at all.
    QVariantHash noQuantity = item("成品仓库", "凳子", "300", 0);
    noQuantity.remove("sl");
    receipt("R5", "2004-04-05", noQuantity);

    const db::RecordSet rows =
        reports::summariseMovements(kindNamed("Ck_CpRk_CxTjB"), {}, {QDate(2004, 4, 1), QDate(2004, 4, 30)});
    QCOMPARE(rows.columns(),
             (QStringList{"cplb", "cpbh", "cpmc", "gg", "caizh", "yanse", "dw", "sl", "ckmc"}));
    // The 凳子 row comes first; of the two 桌子 rows, 本色 comes before 红.
    QCOMPARE(column(rows, "cpmc"), (QStringList{"凳子", "桌子", "桌子"}));
    QCOMPARE(column(rows, "yanse"), (QStringList{"本色", "本色", "红"}));
    QVERIFY(rows.valueAt(0, "sl").isNull()); // no line with a quantity: no sum, not 0
    QCOMPARE(db::vbText(rows.valueAt(1, "sl")), summed);
    QCOMPARE(db::vbText(rows.valueAt(2, "sl")), "5");
}

// Rows of one warehouse and category arrive together, so the print heads each group once.
void TestMovementQueries::summaryOrdersByPrintGroups() {
    const auto add = [](const char* number, const char* warehouse, const char* category, const char* name) {
        QVariantHash line = item(warehouse, name, "1", 1);
        line.insert("cplb", category);
        receipt(number, "2004-04-10", line);
    };
    // The inserts interleave warehouses and categories, so any grouping in the result must come
    // from the query, not from the order of insertion.
    add("R1", "成品仓库", "家具", "桌子");
    add("R2", "二号仓库", "家具", "桌子");
    add("R3", "成品仓库", "灯具", "台灯");
    add("R4", "成品仓库", "家具", "椅子");
    add("R5", "二号仓库", "灯具", "吊灯");
    add("R6", "成品仓库", "灯具", "吊灯");
    const db::RecordSet rows =
        reports::summariseMovements(kindNamed("Ck_CpRk_CxTjB"), {}, {QDate(2004, 4, 1), QDate(2004, 4, 30)});
    QStringList groups;
    for (int row = 0; row < rows.recordCount(); ++row)
        groups << rows.valueAt(row, "ckmc").toString() + "/" + rows.valueAt(row, "cplb").toString() + "/" +
                      rows.valueAt(row, "cpmc").toString();
    // All rows of one ckmc come together, and within them all rows of one cplb.
    QCOMPARE(groups, (QStringList{"二号仓库/家具/桌子", "二号仓库/灯具/吊灯", "成品仓库/家具/桌子",
                                  "成品仓库/家具/椅子", "成品仓库/灯具/台灯", "成品仓库/灯具/吊灯"}));
}

void TestMovementQueries::defectiveSummaryGroupsByGoodsType() {
    // Writes a ck_ccpck header and line directly, with cp_lx set and one item name for every line.
    const auto add = [](const char* number, const char* category, const char* goodsType, double quantity) {
        reportdata::addHeader("ck_ccpck", "ckdh", number, "2004-04-10");
        reportdata::addLine("ck_ccpck", {{"ckdh", number},
                                         {"ckmc", "残品仓库"},
                                         {"cplb", category},
                                         {"cpmc", "桌子"},
                                         {"cp_lx", goodsType},
                                         {"sl", quantity}});
    };
    add("Z1", "家具", "成品", 1);
    add("Z2", "木料", "半成品", 2);
    add("Z3", "灯具", "成品", 3);
    add("Z4", "家具", "半成品", 4);
    // Z5 repeats Z1's cplb and cp_lx, so the two sum to 6 in one row.
    add("Z5", "家具", "成品", 5);
    const db::RecordSet rows =
        reports::summariseMovements(kindNamed("YY_CcPcK_CxTjB"), {}, {QDate(2004, 4, 1), QDate(2004, 4, 30)});
    // Rows group by cp_lx first: the 半成品 rows with 4 and 2, then the 成品 rows with 6 and 3.
    QCOMPARE(column(rows, "cp_lx"), (QStringList{"半成品", "半成品", "成品", "成品"}));
    QCOMPARE(column(rows, "sl"), (QStringList{"4", "2", "6", "3"}));
    QCOMPARE(rows.columns().last(), "cp_lx");
}

void TestMovementQueries::semiFinishedHasNoColour() {
    // One ck_bcpck document whose line holds only a name and a quantity.
    reportdata::addHeader("ck_bcpck", "ckdh", "D1", "2004-04-10");
    reportdata::addLine("ck_bcpck", {{"ckdh", "D1"}, {"cpmc", "桌面"}, {"sl", 2}});
    const reports::MovementKind& kind = kindNamed("YY_BcpcK_cxTjB");
    const Period april{QDate(2004, 4, 1), QDate(2004, 4, 30)};
    QVERIFY(!reports::detailMovements(kind, {}, april).columns().contains("yanse"));
    QVERIFY(!reports::summariseMovements(kind, {}, april).columns().contains("yanse"));
    QCOMPARE(kind.gridColumns().size(), 9);
    QCOMPARE(kind.gridColumns().last().caption, "出库单号");
}

// Every line counts, whatever its date or header; Null gives no item, an empty text one empty item.
void TestMovementQueries::filterListsOfferEveryStoredValueOnce() {
    receipt("R1", "2004-04-01", item("成品仓库", "桌子", "1200", 1));
    // R2 is dated 1990, and the next two lines have no header; all of them still feed the lists.
    receipt("R2", "1990-01-01", item("成品仓库", "O'Neil 柜", "800", 1));
    // gg set to an empty text gives an empty entry, while lines that never set cplb add nothing to
    // that list.
    reportdata::addLine("ck_cprk", {{"ckmc", "二号仓库"}, {"cpmc", "O'Neil 柜"}, {"gg", ""}, {"rkdh", "R9"}});
    reportdata::addLine("ck_cprk", {{"ckmc", "二号仓库"}, {"cpmc", "O'Neil 柜"}, {"gg", "600"}});
    const reports::FilterLists lists = reports::loadFilterLists("ck_cprk_b");
    QVERIFY(lists.failure.isEmpty());
    QCOMPARE(lists.values.size(), 5);
    // The list is sorted before comparing, because only its contents are checked, not their order.
    QStringList warehouses = lists.values.at(reports::Warehouse);
    warehouses.sort();
    QCOMPARE(warehouses, (QStringList{"二号仓库", "成品仓库"}));
    QCOMPARE(lists.values.at(reports::Category), QStringList{"家具"});
    QStringList sizes = lists.values.at(reports::Size);
    sizes.sort();
    QCOMPARE(sizes, (QStringList{"", "1200", "600", "800"}));

    // The name is trimmed before the lookup, so it matches the three O'Neil lines with sizes 800,
    // empty and 600.
    QStringList named = reports::sizesOfName("ck_cprk_b", "  O'Neil 柜 ");
    named.sort();
    QCOMPARE(named, (QStringList{"", "600", "800"}));
    QVERIFY(reports::sizesOfName("ck_cprk_b", "凳子").isEmpty());
}

void TestMovementQueries::filterListsOfAMissingTableReportTheFailure() {
    const reports::FilterLists lists = reports::loadFilterLists("no_such_table");
    // A missing table gives a failure text that names the table, together with five empty lists.
    QVERIFY(lists.failure.contains("no_such_table"));
    QCOMPARE(lists.values, QList<QStringList>(5));
}

// The tests create no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestMovementQueries)
#include "tst_movementqueries.moc"
