/*
 * Lists the four stock statistics windows in one static table. Each window's filter captions and
 * grid columns are built from its stock class, that class's item word and whether the window shows
 * alarms. Lookups by window name go through the same table.
 */
#include "reports/statisticskind.h"

#include "app/kinds/windowkinds.h"
#include "documents/documentkind.h"

namespace reports {
namespace {

// 产品, 物料 or 物品: heads the name and category captions, as on the class's document windows.
QString itemWord(posting::StockClassCode stockClass) {
    // Whatever the class, its word is read from its receipt document kind.
    return documents::documentKind(stockClass, posting::Direction::Receipt).itemWord;
}

// Orders by warehouse, category, material, name and size. The three classes with alarms share this
// order, while the defective class orders by goods type instead.
const QString alarmOrder = QStringLiteral("ckmc, cplb, caizh, cpmc, gg");

} // namespace

QStringList StatisticsKind::filterCaptions() const {
    const QString word = itemWord(stockClass);
    // The captions' order is the boxes' order: warehouse, category, material, name and size, then
    // goods type where the class has it. Those classes get six boxes and the rest get five.
    QStringList captions{"仓库名称：", word + "类别：", materialCaption, word + "名称：", "规格尺寸："};
    if (goodsType())
        captions << "残品类别：";
    return captions;
}

QList<kinds::GridColumn> StatisticsKind::columns() const {
    using kinds::GridColumn;
    const posting::StockClass& stock = posting::stockClass(stockClass);
    const QString word = itemWord(stockClass);
    QList<GridColumn> columns;
    if (stock.hasGoodsType)
        columns << GridColumn{"cp_lx", "残品类型"};
    columns << GridColumn{"cpmc", word + "名称"} << GridColumn{"gg", "规格尺寸"}
            << GridColumn{"caizh", "材质"};
    if (stock.hasColour)
        columns << GridColumn{"yanse", "颜色"};
    columns << GridColumn{"dw", "单位"} << GridColumn{"sl", "数量", true, true};
    // The alarm mark and both limits follow the quantity only where the class has alarms, so the
    // defective class shows none of them.
    if (alarms)
        columns << GridColumn{"sl_ts", "示警"} << GridColumn{"kcsx", "上限"} << GridColumn{"kcxx", "下限"};
    columns << GridColumn{"ckmc", "仓库名称"} << GridColumn{"cplb", word + "类别"};
    return columns;
}

const QList<StatisticsKind>& statisticsKinds() {
    using posting::StockClassCode;
    // Finished goods and raw material share Ck_CpKc_TjB_Rpt, so each carries its own print texts.
    // The other two have layouts of their own and empty texts, which printStatistics takes to mean
    // print as designed.
    static const QList<StatisticsKind> all{
        {"Ck_CP_KcTjB",
         "成品_库存查询统计表",
         "成品_库存情况统计表",
         StockClassCode::Finished,
         true,
         "材质木种：",
         alarmOrder,
         "Ck_CpKc_TjB_Rpt",
         {"成 品 库 存 情 况 统 计 表", "产品_成品库存情况统计表", "产品名称", "木种"}},
        {"Ck_BcP_kcTjB",
         "半成品_库存情况统计表",
         "半成品_库存情况统计表",
         StockClassCode::SemiFinished,
         true,
         "材质木种：",
         alarmOrder,
         "Ck_BcP_KctJ_Rpt",
         {}},
        {"Ck_YLKc_TjB",
         "物品原料库存情况统计表",
         "物品原料库存情况统计表",
         StockClassCode::RawMaterial,
         true,
         "材    质：",
         alarmOrder,
         "Ck_CpKc_TjB_Rpt",
         {"物品原材料库存情况统计表", "物品原材料库存情况统计表", "物料名称", "材质"}},
        {"CK_CcP_KcTjB",
         "残次品库存情况统计表",
         "残次品库存情况统计表",
         StockClassCode::Defective,
         false,
         "材    质：",
         "ckmc, cp_lx, cpmc, gg",
         "Ck_CcP_KcTj_Rpt",
         {}},
    };
    return all;
}

const StatisticsKind* statisticsKind(const QString& windowName) {
    return kinds::windowKind(statisticsKinds(), windowName);
}

QStringList goodsTypes() {
    // Names keep the order documents::goodsTypes gives them.
    QStringList names;
    for (const documents::GoodsType& type : documents::goodsTypes())
        names << type.name;
    return names;
}

} // namespace reports
