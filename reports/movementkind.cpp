/*
 * Holds the settings of the eight movement query windows, finished, raw-material, semi-finished
 * and defective goods each as receipt and as issue, each paired with the document kind whose lines
 * it reads, and builds the filter captions and grid columns from that document kind. A window
 * finds its settings by its window name. The list is built once, on first use, and lives for the
 * rest of the run, so the returned references stay valid.
 */
#include "reports/movementkind.h"

#include "app/kinds/windowkinds.h"

namespace reports {
namespace {

using posting::Direction;
using posting::StockClassCode;

// Keeps the address of the kind documentKind returns, so each entry holds a pointer rather than a
// copy.
const documents::DocumentKind* documentOf(StockClassCode stockClass, Direction direction) {
    return &documents::documentKind(stockClass, direction);
}

} // namespace

QStringList MovementKind::filterCaptions() const {
    const QString& itemWord = document->itemWord;
    // The item word prefixes the category and name captions; the order matches the FilterBox
    // indexes: warehouse, category, material, name, size.
    return {"仓库名称：", itemWord + "类别：", "材    质：", itemWord + "名称：", "规格尺寸："};
}

QList<kinds::GridColumn> MovementKind::gridColumns() const {
    using kinds::GridColumn;
    const QString& itemWord = document->itemWord;
    // Date and warehouse lead; goods type, when the document has it, comes right after warehouse,
    // and colour, when it has it, right after material.
    QList<GridColumn> columns{{"djrq", directionWord() + "日期"}, {"ckmc", "仓库名称"}};
    if (document->hasGoodsType())
        columns << GridColumn{"cp_lx", "残品种类"};
    columns << GridColumn{"cpmc", itemWord + "名称"} << GridColumn{"gg", "规格尺寸"}
            << GridColumn{"caizh", "材质"};
    if (document->hasColour())
        columns << GridColumn{"yanse", "颜色"};
    // The number column comes last, headed by numberHeading, such as 入库单号 for a receipt.
    columns << GridColumn{"dw", "单位"} << GridColumn{"sl", "数量", true, true}
            << GridColumn{"cplb", itemWord + "类别"} << GridColumn{document->numberColumn(), numberHeading()};
    return columns;
}

const QList<MovementKind>& movementKinds() {
    // Fields run window name, caption, document kind, load caption, detail caption, name heading,
    // material heading, then the summary and detail print texts; several kinds share a layout
    // name, and each print's title tail begins with a blank because it follows the period on the
    // print.
    static const QList<MovementKind> all{
        {"Ck_CpRk_CxTjB",
         "成品入库查询统计",
         documentOf(StockClassCode::Finished, Direction::Receipt),
         "成品入库_详细情况统计表",
         "成品入库_详细情况统计表",
         "产品名称",
         "木种",
         {"CK_CprK_Hz_Rpt", "产品入库汇总统计表", " 产品入库汇总统计表"},
         {"CK_CprK_xxTj_Rpt", "产品入库详细统计表", " 产品入库详细统计表"}},
        {"Ck_yLrK_CxTjB",
         "原料入库情况统计表",
         documentOf(StockClassCode::RawMaterial, Direction::Receipt),
         "原料入库_详细情况统计表",
         "原材料入库_详细情况统计表",
         "原材料名称",
         "材质",
         {"CK_CprK_Hz_Rpt", "原材料入库汇总统计表", " 原材料入库汇总统计表"},
         {"CK_CprK_xxTj_Rpt", "原材料入库详细统计表", " 原材料入库详细统计表"}},
        {"Ck_BcPrK_CxTjB",
         "半成品入库查询统计表",
         documentOf(StockClassCode::SemiFinished, Direction::Receipt),
         "半成品入库_详细情况统计表",
         "半成品入库_详细情况统计表",
         "产品名称",
         "材质",
         {"Ck_BcPrK_Hz_Rpt", "半成品入库汇总统计表", " 半成品入库汇总统计表"},
         {"cK_BcprK_XXtj_Rpt", "半成品入库查询统计表", " 半成品入库详细统计表"}},
        {"Ck_CcpRk_CxtJb",
         "残次品入库查询统计表",
         documentOf(StockClassCode::Defective, Direction::Receipt),
         "残次品入库_详细情况统计表",
         "残次品入库_详细情况统计表",
         "物品名称",
         "材质",
         {"Ck_CcPRk_HZ_Rpt", "残次品入库详细统计表", " 残次品入库汇总统计表"},
         {"Ck_CcPrK_XXtJ_RpT", "残次品入库查询详细统计表", " 残次品入库详细统计表"}},
        {"YY_CpCk_CxTjB",
         "产品出库查询统计表",
         documentOf(StockClassCode::Finished, Direction::Issue),
         "成品出库_详细情况统计表",
         "成品出库_详细情况统计表",
         "产品名称",
         "木种",
         {"CK_CprK_Hz_Rpt", "产品入库汇总统计表", " 成品出库汇总统计表"},
         {"CK_CprK_xxTj_Rpt", "产品入库详细统计表", " 成品出库详细统计表"}},
        {"YY_BcpcK_cxTjB",
         "半成品出库查询统计表",
         documentOf(StockClassCode::SemiFinished, Direction::Issue),
         "半成品出库_详细情况统计表",
         "半成品出库_详细情况统计表",
         "产品名称",
         "材质",
         {"Ck_BcPrK_Hz_Rpt", "半成品出库汇总统计表", " 半成品出库汇总统计表"},
         {"cK_BcprK_XXtj_Rpt", "半成品出库详细统计表", " 半成品出库详细统计表"}},
        {"YY_yLcK_CxTjB",
         "原材料出库查询统计表",
         documentOf(StockClassCode::RawMaterial, Direction::Issue),
         "原材料出库_详细情况统计表",
         "原材料出库_详细情况统计表",
         "原材料名称",
         "材质",
         {"CK_CprK_Hz_Rpt", "原材料出库汇总统计表", " 原材料出库汇总统计表"},
         {"CK_CprK_xxTj_Rpt", "原材料出库详细统计表", " 原材料出库详细统计表"}},
        {"YY_CcPcK_CxTjB",
         "残次品出库查询统计表",
         documentOf(StockClassCode::Defective, Direction::Issue),
         "残次品出库_详细情况统计表",
         "残次品出库_详细情况统计表",
         "物品名称",
         "材质",
         {"Ck_CcPRk_HZ_Rpt", "残次品出库汇总统计表", " 残次品出库汇总统计表"},
         {"Ck_CcPrK_XXtJ_RpT", "残次品出库详细统计表", " 残次品出库详细统计表"}},
    };
    return all;
}

const MovementKind* movementKind(const QString& windowName) {
    return kinds::windowKind(movementKinds(), windowName);
}

} // namespace reports
