/*
 * Checks the list report layouts and the pages that printing a movement list produces. designs
 * takes each layout by the name of its data row, then compares its heading captions, two item
 * edges and its two groups. The other tests print through printed, which sets the scripted
 * prompter's preview hook to copy the page set shown and passes a fixed period. They then read
 * texts off the first page by item name. movementPrintsSetEveryText prints another window's list
 * first, so any text left behind by that print would show up in the second.
 */
#include "app/db/statements/recordset.h"
#include "app/report/pageset.h"
#include "reports/windows/listlayouts.h"
#include "reports/windows/listprint.h"
#include "tests/support/scriptedprompter.h"

#include <QtTest>

using reports::MovementList;

namespace {

// The heading captions of a layout, left to right.
QStringList headings(report::Layout layout) {
    // The pointers point into the copy of the layout passed by value, so they stay valid while
    // this function runs.
    QList<const report::Item*> labels;
    for (const report::Item& item : layout.pageHeader.items) {
        // Only labels whose top edge is exactly 2268 count as headings; every other item of the
        // page header is left out.
        if (item.kind == report::Item::Kind::Label && item.rect.top() == 2268)
            labels << &item;
    }
    // Sorting by left edge gives the captions left to right, whatever order the page header stores
    // its items in.
    std::sort(labels.begin(), labels.end(),
              [](const report::Item* a, const report::Item* b) { return a->rect.left() < b->rect.left(); });
    QStringList captions;
    for (const report::Item* label : labels)
        captions << label->caption;
    return captions;
}

// A list layout: its headings, the right edge of its table (where the print time ends), where its page
// text begins, and the column of its second group.
struct Design {
    QStringList headings = {};
    // The x where the L_DATE item ends: its left edge plus its width.
    int tableRight = 0;
    int pageTextLeft = 0;
    // The column of groups.at(1); in every layout checked, the first group is ckmc.
    QString second = {};
};

// A movement list printed after another window's, and the texts it shows.
struct MovementPrint {
    QString before = {}; // the window that printed first
    QString window = {};
    MovementList list = MovementList::Summary;
    QString caption = {};
    QString title = {};
    QString nameHeading = {};
    QString materialHeading = {};
    // Left empty in the Summary rows, because movementPrintsSetEveryText reads it only when list
    // is Detail.
    QString numberHeading = {}; // the detail list's
};

} // namespace

// QFETCH and addColumn need these types registered with the meta-type system, and the macro has to
// sit outside any namespace.
Q_DECLARE_METATYPE(Design)
Q_DECLARE_METATYPE(MovementPrint)

class TestListPrint : public QObject {
    Q_OBJECT
private slots:
    void designs_data();
    void designs();
    void movementPrintsSetEveryText_data();
    void movementPrintsSetEveryText();
    void defectiveDetailHeadsEachRunOfGoodsType();

private:
    // Prints the rows of kind as list for 1 to 19 April 2004 and returns the page set the preview
    // received. The set is empty if no preview is shown.
    report::PageSet printed(const reports::MovementKind& kind, MovementList list, const db::RecordSet& rows);
    ScriptedPrompter m_prompter;
};

void TestListPrint::designs_data() {
    QTest::addColumn<Design>("design"); // the row's name is the layout's
    // designs passes the data tag to listLayout as the layout name, so each tag must match a
    // layout name exactly, letter case included.
    QTest::newRow("Ck_CpKc_TjB_Rpt") << Design{
        .headings = {"产品名称", "规格尺寸", "木种", "颜色", "单位", "数量", "库存上限", "库存下限", "示警"},
        .tableRight = 10913,
        .pageTextLeft = 3543,
        .second = "cplb"};
    // The only layout here whose table ends at 10346 instead of 10913.
    QTest::newRow("Ck_BcP_KctJ_Rpt") << Design{
        .headings = {"产品名称", "规格尺寸", "木种", "单位", "数量", "库存上限", "库存下限", "示警"},
        .tableRight = 10346,
        .pageTextLeft = 4252,
        .second = "cplb"};
    QTest::newRow("Ck_CcP_KcTj_Rpt") << Design{
        .headings = {"物品名称", "规格尺寸", "材质", "颜色", "单位", "数量", "物品类别"},
        .tableRight = 10913,
        .pageTextLeft = 3827,
        .second = "cp_lx"};
    QTest::newRow("CK_CprK_Hz_Rpt") << Design{
        .headings = {"产品名称", "规格尺寸", "木种", "颜色", "单位", "数量"},
        .tableRight = 10913,
        .pageTextLeft = 4535,
        .second = "cplb"};
    QTest::newRow("Ck_BcPrK_Hz_Rpt") << Design{.headings = {"产品名称", "规格尺寸", "木种", "单位", "数量"},
                                               .tableRight = 10913,
                                               .pageTextLeft = 4535,
                                               .second = "cplb"};
    QTest::newRow("Ck_CcPRk_HZ_Rpt") << Design{
        .headings = {"物品类别", "物品名称", "规格尺寸", "木种", "颜色", "单位", "数量"},
        .tableRight = 10913,
        .pageTextLeft = 4535,
        .second = "cp_lx"};
    QTest::newRow("CK_CprK_xxTj_Rpt") << Design{
        .headings = {"登记日期", "入库单号", "产品名称", "规格尺寸", "木种", "颜色", "单位", "数量"},
        .tableRight = 10913,
        .pageTextLeft = 4677,
        .second = "cplb"};
    QTest::newRow("cK_BcprK_XXtj_Rpt")
        << Design{.headings = {"登记日期", "入库单号", "产品名称", "规格尺寸", "木种", "单位", "数量"},
                  .tableRight = 10913,
                  .pageTextLeft = 4677,
                  .second = "cplb"};
    QTest::newRow("Ck_CcPrK_XXtJ_RpT") << Design{.headings = {"登记日期", "入库单号", "物品类别", "物品名称",
                                                              "规格尺寸", "木种", "颜色", "单位", "数量"},
                                                 .tableRight = 10913,
                                                 .pageTextLeft = 4677,
                                                 .second = "cp_lx"};
}

// Each layout's headings, the right edge of its table (where the print time ends) and its footer.
void TestListPrint::designs() {
    QFETCH(Design, design);
    // currentDataTag gives the row name as Latin-1 bytes; every tag is ASCII, so the conversion
    // keeps it unchanged.
    report::Layout layout = reports::listLayout(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(headings(layout), design.headings);
    // Example: in the first row, the L_DATE item's left edge plus its width must come to 10913.
    QCOMPARE(layout.item("L_DATE")->rect.left() + layout.item("L_DATE")->rect.width(), design.tableRight);
    QCOMPARE(layout.item("L_cur_Page")->rect.left(), design.pageTextLeft);
    // Exactly two groups: ckmc first, then the layout's own second column.
    QCOMPARE(layout.groups.size(), 2);
    QCOMPARE(layout.groups.at(0).column, "ckmc");
    QCOMPARE(layout.groups.at(1).column, design.second);
}

report::PageSet TestListPrint::printed(const reports::MovementKind& kind, MovementList list,
                                       const db::RecordSet& rows) {
    report::PageSet pages;
    // The hook replaces whatever the prompter held before. It copies the shown page set into
    // pages, which is returned once printMovements is done.
    m_prompter.onPreview = [&](const QString&, const report::PageSet& shown) { pages = shown; };
    // No parent widget is given. The fixed period is the one the expected titles write as
    // 04-01-2004 to 04-19-2004.
    reports::printMovements(nullptr, kind, list, {QDate(2004, 4, 1), QDate(2004, 4, 19)}, rows);
    return pages;
}

void TestListPrint::movementPrintsSetEveryText_data() {
    QTest::addColumn<MovementPrint>("print");
    // Each row first prints the list of before, which always names a different window from window.
    QTest::newRow("raw-material summary, then finished")
        << MovementPrint{.before = "Ck_yLrK_CxTjB",
                         .window = "Ck_CpRk_CxTjB",
                         .list = MovementList::Summary,
                         .caption = "产品入库汇总统计表",
                         .title = "自04-01-2004至04-19-2004 产品入库汇总统计表",
                         .nameHeading = "产品名称",
                         .materialHeading = "木种"};
    QTest::newRow("finished summary, then raw-material issues")
        << MovementPrint{.before = "Ck_CpRk_CxTjB",
                         .window = "YY_yLcK_CxTjB",
                         .list = MovementList::Summary,
                         .caption = "原材料出库汇总统计表",
                         .title = "自04-01-2004至04-19-2004 原材料出库汇总统计表",
                         .nameHeading = "原材料名称",
                         .materialHeading = "材质"};
    QTest::newRow("semi-finished issue summary, then receipts")
        << MovementPrint{.before = "YY_BcpcK_cxTjB",
                         .window = "Ck_BcPrK_CxTjB",
                         .list = MovementList::Summary,
                         .caption = "半成品入库汇总统计表",
                         .title = "自04-01-2004至04-19-2004 半成品入库汇总统计表",
                         .nameHeading = "产品名称",
                         .materialHeading = "材质"};
    QTest::newRow("defective issue summary")
        << MovementPrint{.before = "Ck_CcpRk_CxtJb",
                         .window = "YY_CcPcK_CxTjB",
                         .list = MovementList::Summary,
                         .caption = "残次品出库汇总统计表",
                         .title = "自04-01-2004至04-19-2004 残次品出库汇总统计表",
                         .nameHeading = "物品名称",
                         .materialHeading = "材质"};
    QTest::newRow("finished issue detail, then receipts")
        << MovementPrint{.before = "YY_CpCk_CxTjB",
                         .window = "Ck_CpRk_CxTjB",
                         .list = MovementList::Detail,
                         .caption = "产品入库详细统计表",
                         .title = "自04-01-2004至04-19-2004 产品入库详细统计表",
                         .nameHeading = "产品名称",
                         .materialHeading = "木种",
                         .numberHeading = "入库单号"};
    QTest::newRow("raw-material detail, then finished issues")
        << MovementPrint{.before = "Ck_yLrK_CxTjB",
                         .window = "YY_CpCk_CxTjB",
                         .list = MovementList::Detail,
                         .caption = "产品入库详细统计表",
                         .title = "自04-01-2004至04-19-2004 成品出库详细统计表",
                         .nameHeading = "产品名称",
                         .materialHeading = "木种",
                         .numberHeading = "出库单号"};
    QTest::newRow("semi-finished issue detail")
        << MovementPrint{.before = "Ck_BcPrK_CxTjB",
                         .window = "YY_BcpcK_cxTjB",
                         .list = MovementList::Detail,
                         .caption = "半成品出库详细统计表",
                         .title = "自04-01-2004至04-19-2004 半成品出库详细统计表",
                         .nameHeading = "产品名称",
                         .materialHeading = "材质",
                         .numberHeading = "出库单号"};
    QTest::newRow("defective issue detail")
        << MovementPrint{.before = "Ck_CcpRk_CxtJb",
                         .window = "YY_CcPcK_CxTjB",
                         .list = MovementList::Detail,
                         .caption = "残次品出库详细统计表",
                         .title = "自04-01-2004至04-19-2004 残次品出库详细统计表",
                         .nameHeading = "物品名称",
                         .materialHeading = "材质",
                         .numberHeading = "出库单号"};
}

// A print through a shared layout shows its own window's texts whatever printed before.
void TestListPrint::movementPrintsSetEveryText() {
    QFETCH(MovementPrint, print);
    // The first print has no rows; only its effect on the second print matters.
    printed(*reports::movementKind(print.before), print.list, {});
    // Clearing the captions the first print recorded leaves only the second print's caption for
    // the comparison below.
    m_prompter.previewCaptions.clear();
    const reports::MovementKind& kind = *reports::movementKind(print.window);
    // A single row whose number column comes from the kind's document. This puts N1 wherever that
    // kind keeps its document number, which F_KdH shows in a detail print.
    const db::RecordSet row(
        {"djrq", kind.document->numberColumn(), "ckmc", "cplb", "cp_lx", "cpmc", "gg", "caizh", "yanse", "dw",
         "sl"},
        {{"2004/04/19", "N1", "成品仓库", "家具", "成品", "桌子", "1200", "松木", "本色", "件", 2}});
    const report::PageSet pages = printed(kind, print.list, row);
    QCOMPARE(m_prompter.previewCaptions, QStringList{print.caption});
    // The single row fits on page 0. Each texts call lists the texts printed under that item name,
    // one per printed instance.
    const report::Page& page = pages.page(0);
    QCOMPARE(page.texts("L_BT"), QStringList{print.title});
    QCOMPARE(page.texts("L_CpMc"), QStringList{print.nameHeading});
    QCOMPARE(page.texts("L_caizh"), QStringList{print.materialHeading});
    if (print.list == MovementList::Detail) {
        // The number heading's item name differs between detail layouts, so it is looked up rather
        // than written out.
        const QString heading = reports::numberHeadingName(kind.detail.layout);
        QCOMPARE(page.texts(heading), QStringList{print.numberHeading});
        QCOMPARE(page.texts("F_KdH"), QStringList{"N1"});
    }
}

void TestListPrint::defectiveDetailHeadsEachRunOfGoodsType() {
    // The columns are in the order that row builds its values, with rkdh as the number column.
    const QStringList columns{"djrq", "rkdh",  "ckmc",  "cplb", "cp_lx", "cpmc",
                              "gg",   "caizh", "yanse", "dw",   "sl"};
    // Every row shares its date, the number Y1 and its warehouse, with quantity 1. Only category,
    // goodsType and name vary.
    const auto row = [](const char* category, const char* goodsType, const char* name) {
        return QVariantList{"2004/04/19", "Y1", "残品仓库", category, goodsType, name, "", "", "", "", 1};
    };
    // The goods types run 成品, 半成品, 成品, 成品. That makes three runs, with the last two rows forming
    // one.
    const db::RecordSet rows(columns, {row("家具", "成品", "桌子"), row("家具", "半成品", "桌面"),
                                       row("灯具", "成品", "台灯"), row("灯具", "成品", "吊灯")});
    const report::PageSet pages =
        printed(*reports::movementKind("Ck_CcpRk_CxtJb"), MovementList::Detail, rows);
    // All four rows share one warehouse, so its group text prints once.
    QCOMPARE(pages.page(0).texts("Field57"), QStringList{"残品仓库"});
    // One goods-type text per run, not per distinct value. 成品 comes back after 半成品 and is printed
    // again, while rows three and four share one.
    QCOMPARE(pages.page(0).texts("Field58"), (QStringList{"成品", "半成品", "成品"}));
    // The category text prints on each of the four rows.
    QCOMPARE(pages.page(0).texts("Field61"), (QStringList{"家具", "家具", "灯具", "灯具"}));
}

// Runs the private slots of TestListPrint, in their declared order, as the executable's main.
QTEST_MAIN(TestListPrint)
#include "tst_listprint.moc"
