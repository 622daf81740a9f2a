#include "reports/statisticskind.h"

namespace reports {
namespace {

using grid::GridColumn;

// The columns of the finished, semi-finished and raw-material windows: the item word heads the name
// and category, and the semi-finished class has no colour.
QList<GridColumn> alarmColumns(const QString& itemWord, bool colour) {
    QList<GridColumn> columns{{"cpmc", itemWord + "名称"}, {"gg", "规格尺寸"}, {"caizh", "材质"}};
    if (colour)
        columns << GridColumn{"yanse", "颜色"};
    columns << GridColumn{"dw", "单位"} << GridColumn{"sl", "数量", true, true} << GridColumn{"sl_ts", "示警"}
            << GridColumn{"kcsx", "上限"} << GridColumn{"kcxx", "下限"} << GridColumn{"ckmc", "仓库名称"}
            << GridColumn{"cplb", itemWord + "类别"};
    return columns;
}

QStringList filterCaptions(const QString& itemWord, const QString& materialCaption) {
    return {"仓库名称：", itemWord + "类别：", materialCaption, itemWord + "名称：", "规格尺寸："};
}

const QString alarmOrder = QStringLiteral("ckmc, cplb, caizh, cpmc, gg");

} // namespace

const QList<StatisticsKind>& statisticsKinds() {
    static const QList<StatisticsKind> all{
        {"Ck_CP_KcTjB",
         "成品_库存查询统计表",
         "成品_库存情况统计表",
         "ck_cp_hzk",
         true,
         false,
         filterCaptions("产品", "材质木种："),
         alarmColumns("产品", true),
         alarmOrder,
         "Ck_CpKc_TjB_Rpt",
         {"成 品 库 存 情 况 统 计 表", "产品_成品库存情况统计表", "产品名称", "木种"}},
        {"Ck_BcP_kcTjB",
         "半成品_库存情况统计表",
         "半成品_库存情况统计表",
         "ck_bcp_hzk",
         true,
         false,
         filterCaptions("产品", "材质木种："),
         alarmColumns("产品", false),
         alarmOrder,
         "Ck_BcP_KctJ_Rpt",
         {}},
        {"Ck_YLKc_TjB",
         "物品原料库存情况统计表",
         "物品原料库存情况统计表",
         "ck_yl_hzk",
         true,
         false,
         filterCaptions("物料", "材    质："),
         alarmColumns("物料", true),
         alarmOrder,
         "Ck_CpKc_TjB_Rpt",
         {"物品原材料库存情况统计表", "物品原材料库存情况统计表", "物料名称", "材质"}},
        {"CK_CcP_KcTjB",
         "残次品库存情况统计表",
         "残次品库存情况统计表",
         "ck_ccp_hzk",
         false,
         true,
         filterCaptions("物品", "材    质：") << "残品类别：",
         {{"cp_lx", "残品类型"},
          {"cpmc", "物品名称"},
          {"gg", "规格尺寸"},
          {"caizh", "材质"},
          {"yanse", "颜色"},
          {"dw", "单位"},
          {"sl", "数量", true, true},
          {"ckmc", "仓库名称"},
          {"cplb", "物品类别"}},
         "ckmc, cp_lx, cpmc, gg",
         "Ck_CcP_KcTj_Rpt",
         {}},
    };
    return all;
}

const StatisticsKind* statisticsKind(const QString& windowName) {
    for (const StatisticsKind& kind : statisticsKinds()) {
        if (kind.windowName.compare(windowName, Qt::CaseInsensitive) == 0)
            return &kind;
    }
    return nullptr;
}

QStringList goodsTypes() {
    return {"成品", "半成品", "原材料"};
}

} // namespace reports
