/*
 * Holds the nine statistics and movement list layouts as data and builds a report layout from any
 * one of them on request. designs() keeps one ListDesign per layout in a function-static list, and
 * design() finds one by name regardless of case. listLayout() turns a design into a report::Layout
 * by adding the page frame, the title, the Detail band with its columns, an optional narrowed
 * heading and two group rows. numberHeadingName() reads a detail list's number heading through the
 * same lookup. Only the static table persists, so each built layout stands alone.
 */
#include "reports/windows/listlayouts.h"

#include "app/report/listpageframe.h"

#include <QRect>
#include <stdexcept>

namespace reports {
namespace {

using report::Align;
using report::ListColumn;

// The width of the second group row's field, Field58, in every layout. The warehouse field's width
// is instead worked out per layout from the table's right edge.
constexpr int groupFieldWidth = 3401;

// A heading that stands narrower than its column.
struct NarrowHeading {
    // The item name of the heading to resize. It is one of the design's own column headings:
    // Label100 in both designs that use it.
    QString name;
    // The heading's new left edge. listLayout keeps the top and height that addListColumns gave
    // it, so only its position and width change, the width becoming right minus left.
    int left;
    int right;
};

// One list layout as designed; the nine share one plan and differ in these values.
struct ListDesign {
    // Matched against the requested name without regard to case, so CK_CPRK_HZ_RPT finds
    // CK_CprK_Hz_Rpt. It also becomes the built layout's name, in the spelling given here.
    QString name;
    QString title{}; // L_BT; the detail lists have none of their own, the printing window gives it
    // Copied unchanged into the layout's preview caption; a print may replace it through the list
    // texts it sets.
    QString previewCaption;
    // Used three times: for the page frame, for placing the columns and for both group rows. Its
    // tableRight also ends the warehouse field.
    report::ListFrame frame;
    // The warehouse group row: where its field starts, and the row's height.
    int warehouseLeft;
    int warehouseHeight;
    // The group within a warehouse: cplb, or cp_lx in the defective-goods lists, and its row's height.
    QString secondGroupColumn;
    int secondHeight;
    int detailHeight;
    // How far the fields stand below the top of their row.
    int detailFieldTop;
    // In every design below, each column's left rule is the previous column's right rule. The
    // first column starts at frame.tableLeft and the last ends at frame.tableRight, so the columns
    // fill the table with no gap or overlap.
    QList<ListColumn> columns;
    QString numberHeading{}; // the number column's heading, in the detail lists
    NarrowHeading narrow{};  // none when its name is empty
};

// A column, one to a line: heading name and text, field name and data column, the rules left and right
// of it, and how its values stand (centred unless given).
ListColumn col(const char* heading, const char* caption, const char* field, const char* column, int left,
               int right, Align align = Align::Center) {
    // Converts each UTF-8 literal to QString and fills ListColumn in the order heading, caption,
    // field, column, left, right, alignment. For example, col("Label102", "数量", "Field55", "sl",
    // 7370, 8362) is a centred quantity column 992 wide.
    return {QString::fromUtf8(heading),
            QString::fromUtf8(caption),
            QString::fromUtf8(field),
            QString::fromUtf8(column),
            left,
            right,
            align};
}

// Left alignment, used for the name and size columns and, in the detail lists, for the date,
// number and category columns.
constexpr Align L = Align::Left;

// Built once, on the first call, and kept for the program's life, so design() can hand out
// references into it. The first three are the statistics lists, the next three the movement
// summaries and the last three the movement details. Only the detail lists carry a numberHeading,
// and they have no title. Order plays no part in lookup.
const QList<ListDesign>& designs() {
    // Among the statistics lists, Ck_CcP_KcTj_Rpt groups by cp_lx, shows cplb as a column, has no
    // alarm columns and alone places its fields 142 below the top of the detail row.
    static const QList<ListDesign> all{
        {
            .name = "Ck_CpKc_TjB_Rpt",
            .title = "成 品 库 存 情 况 统 计 表",
            .previewCaption = "产品_成品库存情况统计表",
            .frame = {.tableLeft = 142,
                      .tableRight = 10913,
                      .pageHeaderHeight = 2580,
                      .pageFooterHeight = 330,
                      .pageTextLeft = 3543,
                      .footerStep = 1276},
            .warehouseLeft = 283,
            .warehouseHeight = 435,
            .secondGroupColumn = "cplb",
            .secondHeight = 300,
            .detailHeight = 435,
            .detailFieldTop = 0,
            .columns = {col("L_CpMc", "产品名称", "Field25", "cpmc", 142, 2693, L),
                        col("Label68", "规格尺寸", "Field27", "gg", 2693, 5244, L),
                        col("L_caizh", "木种", "Field29", "caizh", 5244, 6094),
                        col("Label100", "颜色", "Field53", "yanse", 6094, 6661),
                        col("Label101", "单位", "Field54", "dw", 6661, 7370),
                        col("Label102", "数量", "Field55", "sl", 7370, 8362),
                        col("Label114", "库存上限", "Field59", "kcsx", 8362, 9354),
                        col("Label115", "库存下限", "Field60", "kcxx", 9354, 10346),
                        col("Label103", "示警", "Field56", "sl_ts", 10346, 10913)},
        },
        {
            .name = "Ck_BcP_KctJ_Rpt",
            .title = "半 成 品 库 存 情 况 统 计 表",
            .previewCaption = "半成品库存情况统计表",
            .frame = {.tableLeft = 142,
                      .tableRight = 10346,
                      .pageHeaderHeight = 2580,
                      .pageFooterHeight = 360,
                      .pageTextLeft = 4252,
                      .footerStep = 1276},
            .warehouseLeft = 283,
            .warehouseHeight = 450,
            .secondGroupColumn = "cplb",
            .secondHeight = 300,
            .detailHeight = 450,
            .detailFieldTop = 0,
            .columns = {col("L_CpMc", "产品名称", "Field25", "cpmc", 142, 2693, L),
                        col("Label68", "规格尺寸", "Field27", "gg", 2693, 5244, L),
                        col("Label70", "木种", "Field29", "caizh", 5244, 6094),
                        col("Label101", "单位", "Field54", "dw", 6094, 6803),
                        col("Label102", "数量", "Field55", "sl", 6803, 7795),
                        col("Label114", "库存上限", "Field59", "kcsx", 7795, 8787),
                        col("Label115", "库存下限", "Field60", "kcxx", 8787, 9780),
                        col("Label103", "示警", "Field56", "sl_ts", 9780, 10346)},
        },
        {
            .name = "Ck_CcP_KcTj_Rpt",
            .title = "残 次 品 库 存 情 况 统 计 表",
            .previewCaption = "残次品库存情况统计表",
            .frame = {.tableLeft = 142,
                      .tableRight = 10913,
                      .pageHeaderHeight = 2595,
                      .pageFooterHeight = 330,
                      .pageTextLeft = 3827,
                      .footerStep = 1275},
            .warehouseLeft = 142,
            .warehouseHeight = 450,
            .secondGroupColumn = "cp_lx",
            .secondHeight = 315,
            .detailHeight = 435,
            .detailFieldTop = 142,
            .columns = {col("L_CpMc", "物品名称", "Field25", "cpmc", 142, 2693, L),
                        col("Label68", "规格尺寸", "Field27", "gg", 2693, 5528, L),
                        col("L_caizh", "材质", "Field29", "caizh", 5528, 6520),
                        col("Label100", "颜色", "Field53", "yanse", 6520, 7228),
                        col("Label101", "单位", "Field54", "dw", 7228, 7937),
                        col("Label102", "数量", "Field55", "sl", 7937, 9071),
                        col("Label114", "物品类别", "Field59", "cplb", 9071, 10913)},
        },
        {
            .name = "CK_CprK_Hz_Rpt",
            .title = "成 品 入 库 汇 总 统 计 表",
            .previewCaption = "产品入库汇总统计表",
            .frame = {.tableLeft = 142,
                      .tableRight = 10913,
                      .pageHeaderHeight = 2565,
                      .pageFooterHeight = 360,
                      .pageTextLeft = 4535,
                      .footerStep = 1276},
            .warehouseLeft = 142,
            .warehouseHeight = 450,
            .secondGroupColumn = "cplb",
            .secondHeight = 300,
            .detailHeight = 450,
            .detailFieldTop = 0,
            .columns = {col("L_CpMc", "产品名称", "Field25", "cpmc", 142, 2693, L),
                        col("Label68", "规格尺寸", "Field27", "gg", 2693, 6945, L),
                        col("L_caizh", "木种", "Field29", "caizh", 6945, 8079),
                        col("Label100", "颜色", "Field53", "yanse", 8079, 8929),
                        col("Label101", "单位", "Field54", "dw", 8929, 9638),
                        col("Label102", "数量", "Field55", "sl", 9638, 10913)},
            .narrow = {.name = "Label100", .left = 8220, .right = 8787},
        },
        {
            .name = "Ck_BcPrK_Hz_Rpt",
            .title = "成 品 入 库 汇 总 统 计 表",
            .previewCaption = "半成品入库汇总统计表",
            .frame = {.tableLeft = 142,
                      .tableRight = 10913,
                      .pageHeaderHeight = 2565,
                      .pageFooterHeight = 360,
                      .pageTextLeft = 4535,
                      .footerStep = 1276},
            .warehouseLeft = 142,
            .warehouseHeight = 435,
            .secondGroupColumn = "cplb",
            .secondHeight = 300,
            .detailHeight = 555,
            .detailFieldTop = 0,
            .columns = {col("L_CpMc", "产品名称", "Field25", "cpmc", 142, 3118, L),
                        col("Label68", "规格尺寸", "Field27", "gg", 3118, 7795, L),
                        col("L_caizh", "木种", "Field29", "caizh", 7795, 8929),
                        col("Label101", "单位", "Field54", "dw", 8929, 9638),
                        col("Label102", "数量", "Field55", "sl", 9638, 10913)},
        },
        {
            .name = "Ck_CcPRk_HZ_Rpt",
            .title = "成 品 入 库 汇 总 统 计 表",
            .previewCaption = "残次品入库详细统计表",
            .frame = {.tableLeft = 142,
                      .tableRight = 10913,
                      .pageHeaderHeight = 2565,
                      .pageFooterHeight = 360,
                      .pageTextLeft = 4535,
                      .footerStep = 1276},
            .warehouseLeft = 142,
            .warehouseHeight = 435,
            .secondGroupColumn = "cp_lx",
            .secondHeight = 315,
            .detailHeight = 435,
            .detailFieldTop = 0,
            .columns = {col("Label114", "物品类别", "Field59", "cplb", 142, 1417, L),
                        col("L_CpMc", "物品名称", "Field25", "cpmc", 1417, 3543, L),
                        col("Label68", "规格尺寸", "Field27", "gg", 3543, 6945, L),
                        col("L_caizh", "木种", "Field29", "caizh", 6945, 8079),
                        col("Label100", "颜色", "Field53", "yanse", 8079, 8929),
                        col("Label101", "单位", "Field54", "dw", 8929, 9638),
                        col("Label102", "数量", "Field55", "sl", 9638, 10913)},
            .narrow = {.name = "Label100", .left = 8220, .right = 8787},
        },
        {
            .name = "CK_CprK_xxTj_Rpt",
            .previewCaption = "产品入库详细统计表",
            .frame = {.tableLeft = 142,
                      .tableRight = 10913,
                      .pageHeaderHeight = 2565,
                      .pageFooterHeight = 315,
                      .pageTextLeft = 4677,
                      .footerStep = 1276},
            .warehouseLeft = 142,
            .warehouseHeight = 465,
            .secondGroupColumn = "cplb",
            .secondHeight = 300,
            .detailHeight = 450,
            .detailFieldTop = 0,
            .columns = {col("Label114", "登记日期", "Field59", "djrq", 142, 1559, L),
                        col("L_KdH", "入库单号", "F_KdH", "rkdh", 1559, 3260, L),
                        col("L_CpMc", "产品名称", "Field25", "cpmc", 3260, 5244, L),
                        col("Label68", "规格尺寸", "Field27", "gg", 5244, 7228, L),
                        col("L_caizh", "木种", "Field29", "caizh", 7228, 8220),
                        col("Label100", "颜色", "Field53", "yanse", 8220, 9071),
                        col("Label101", "单位", "Field54", "dw", 9071, 9780),
                        col("Label102", "数量", "Field55", "sl", 9780, 10913)},
            .numberHeading = "L_KdH",
        },
        {
            .name = "cK_BcprK_XXtj_Rpt",
            .previewCaption = "半成品入库查询统计表",
            .frame = {.tableLeft = 142,
                      .tableRight = 10913,
                      .pageHeaderHeight = 2565,
                      .pageFooterHeight = 360,
                      .pageTextLeft = 4677,
                      .footerStep = 1276},
            .warehouseLeft = 142,
            .warehouseHeight = 435,
            .secondGroupColumn = "cplb",
            .secondHeight = 300,
            .detailHeight = 435,
            .detailFieldTop = 0,
            .columns = {col("Label114", "登记日期", "Field59", "djrq", 142, 1559, L),
                        col("L_kDh", "入库单号", "F_KdH", "rkdh", 1559, 3260, L),
                        col("L_CpMc", "产品名称", "Field25", "cpmc", 3260, 5244, L),
                        col("Label68", "规格尺寸", "Field27", "gg", 5244, 8079, L),
                        col("L_caizh", "木种", "Field29", "caizh", 8079, 9071),
                        col("Label101", "单位", "Field54", "dw", 9071, 9780),
                        col("Label102", "数量", "Field55", "sl", 9780, 10913)},
            .numberHeading = "L_kDh",
        },
        {
            .name = "Ck_CcPrK_XXtJ_RpT",
            .previewCaption = "残次品入库查询详细统计表",
            .frame = {.tableLeft = 142,
                      .tableRight = 10913,
                      .pageHeaderHeight = 2580,
                      .pageFooterHeight = 360,
                      .pageTextLeft = 4677,
                      .footerStep = 1276},
            .warehouseLeft = 142,
            .warehouseHeight = 435,
            .secondGroupColumn = "cp_lx",
            .secondHeight = 300,
            .detailHeight = 435,
            .detailFieldTop = 0,
            .columns = {col("Label114", "登记日期", "Field59", "djrq", 142, 1559, L),
                        col("L_KdH", "入库单号", "F_KdH", "rkdh", 1559, 3260, L),
                        col("Label116", "物品类别", "Field61", "cplb", 3260, 4394, L),
                        col("L_CpMc", "物品名称", "Field25", "cpmc", 4394, 5811, L),
                        col("Label68", "规格尺寸", "Field27", "gg", 5811, 7654, L),
                        col("L_caizh", "木种", "Field29", "caizh", 7654, 8646),
                        col("Label100", "颜色", "Field53", "yanse", 8646, 9354),
                        col("Label101", "单位", "Field54", "dw", 9354, 10063),
                        col("Label102", "数量", "Field55", "sl", 10063, 10913)},
            .numberHeading = "L_KdH",
        },
    };
    return all;
}

// Walks the nine designs in order and returns the first whose name equals the given one, ignoring
// case. The reference stays valid because it points into the static list.
const ListDesign& design(const QString& name) {
    for (const ListDesign& d : designs()) {
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    }
    // An unknown name throws rather than giving an empty layout, and the message carries the name
    // as asked.
    throw std::out_of_range(QStringLiteral("no list layout %1").arg(name).toStdString());
}

} // namespace

report::Layout listLayout(const QString& name) {
    const ListDesign& d = design(name);
    report::Layout layout;
    layout.name = d.name;
    layout.previewCaption = d.previewCaption;
    report::addListPageFrame(layout, d.frame);
    // L_BT gets the design's title even when it is empty, as in the three detail lists, so these
    // start untitled until their print sets a title.
    layout.setCaption(QStringLiteral("L_BT"), d.title);
    layout.detail.name = QStringLiteral("Detail");
    layout.detail.height = d.detailHeight;
    // The columns are laid out against the same frame as the page, each field standing
    // detailFieldTop below its row's top: 142 in Ck_CcP_KcTj_Rpt and 0 elsewhere.
    report::addListColumns(layout, d.frame, d.columns, d.detailFieldTop);
    // Only CK_CprK_Hz_Rpt and Ck_CcPRk_HZ_Rpt name a narrow heading; the others leave the name
    // empty and skip this step.
    if (!d.narrow.name.isEmpty()) {
        QRect& rect = layout.item(d.narrow.name)->rect;
        // In those two layouts, Label100's column runs from 8079 to 8929, while its heading moves
        // to 8220 with a width of 8787 − 8220 = 567. Its field, Field53, is a separate item and
        // keeps the full column.
        rect = QRect(d.narrow.left, rect.top(), d.narrow.right - d.narrow.left, rect.height());
    }
    // Worked example: 10913 − 283 = 10630 in the finished-goods statistics list, 10346 − 283 =
    // 10063 in the half-finished one, and 10913 − 142 = 10771 in the rest.
    const int warehouseWidth = d.frame.tableRight - d.warehouseLeft;
    // The warehouse group, on ckmc through Field57, is added before the second group, which uses
    // the design's second column through Field58. The second group's field starts at tableLeft,
    // 142 in every design, with the fixed width of 3401.
    layout.groups << report::listGroup(
                         d.frame, report::ListGroupRow::Warehouse, 1, d.warehouseHeight,
                         {QStringLiteral("Field57"), QStringLiteral("ckmc"), d.warehouseLeft, warehouseWidth})
                  << report::listGroup(d.frame, report::ListGroupRow::Category, 2, d.secondHeight,
                                       {QStringLiteral("Field58"), d.secondGroupColumn, d.frame.tableLeft,
                                        groupFieldWidth});
    return layout;
}

// Uses the same lookup as listLayout, so it too throws for an unknown name. The statistics and
// summary lists give an empty heading name.
QString numberHeadingName(const QString& layoutName) {
    return design(layoutName).numberHeading;
}

} // namespace reports
