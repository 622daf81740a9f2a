#include "reports/movementkind.h"

namespace reports {

QString MovementKind::directionWord() const {
    return receipt ? QStringLiteral("入库") : QStringLiteral("出库");
}

QStringList MovementKind::filterCaptions() const {
    return {"仓库名称：", itemWord + "类别：", "材    质：", itemWord + "名称：", "规格尺寸："};
}

QList<grid::GridColumn> MovementKind::gridColumns() const {
    using grid::GridColumn;
    QList<GridColumn> columns{{"djrq", directionWord() + "日期"}, {"ckmc", "仓库名称"}};
    if (hasGoodsType)
        columns << GridColumn{"cp_lx", "残品种类"};
    columns << GridColumn{"cpmc", itemWord + "名称"} << GridColumn{"gg", "规格尺寸"}
            << GridColumn{"caizh", "材质"};
    if (hasColour)
        columns << GridColumn{"yanse", "颜色"};
    columns << GridColumn{"dw", "单位"} << GridColumn{"sl", "数量", true, true}
            << GridColumn{"cplb", itemWord + "类别"} << GridColumn{numberColumn, numberHeading()};
    return columns;
}

const QList<MovementKind>& movementKinds() {
    static const QList<MovementKind> all{
        {"Ck_CpRk_CxTjB",
         "成品入库查询统计",
         "ck_cprk_h",
         "ck_cprk_b",
         "rkdh",
         "rklx",
         "产品",
         true,
         true,
         false,
         "成品入库_详细情况统计表",
         "成品入库_详细情况统计表",
         {"CK_CprK_Hz_Rpt", "产品入库汇总统计表", "产品名称", "木种", " 产品入库汇总统计表"},
         {"CK_CprK_xxTj_Rpt", "产品入库详细统计表", "产品名称", "木种", " 产品入库详细统计表"}},
        {"Ck_yLrK_CxTjB",
         "原料入库情况统计表",
         "ck_ylrk_h",
         "ck_ylrk_b",
         "rkdh",
         "rklx",
         "物料",
         true,
         true,
         false,
         "原料入库_详细情况统计表",
         "原材料入库_详细情况统计表",
         {"CK_CprK_Hz_Rpt", "原材料入库汇总统计表", "原材料名称", "材质", " 原材料入库汇总统计表"},
         {"CK_CprK_xxTj_Rpt", "原材料入库详细统计表", "原材料名称", "材质", " 原材料入库详细统计表"}},
        {"Ck_BcPrK_CxTjB",
         "半成品入库查询统计表",
         "ck_bcprk_h",
         "ck_bcprk_b",
         "rkdh",
         "rklx",
         "产品",
         true,
         false,
         false,
         "半成品入库_详细情况统计表",
         "半成品入库_详细情况统计表",
         {"Ck_BcPrK_Hz_Rpt", "半成品入库汇总统计表", "产品名称", "材质", " 半成品入库汇总统计表"},
         {"cK_BcprK_XXtj_Rpt", "半成品入库查询统计表", "产品名称", "材质", " 半成品入库详细统计表"}},
        {"Ck_CcpRk_CxtJb",
         "残次品入库查询统计表",
         "ck_ccprk_h",
         "ck_ccprk_b",
         "rkdh",
         "rklx",
         "物品",
         true,
         true,
         true,
         "残次品入库_详细情况统计表",
         "残次品入库_详细情况统计表",
         {"Ck_CcPRk_HZ_Rpt", "残次品入库详细统计表", "物品名称", "材质", " 残次品入库汇总统计表"},
         {"Ck_CcPrK_XXtJ_RpT", "残次品入库查询详细统计表", "物品名称", "材质", " 残次品入库详细统计表"}},
        {"YY_CpCk_CxTjB",
         "产品出库查询统计表",
         "ck_cpck_h",
         "ck_cpck_b",
         "ckdh",
         "cklx",
         "产品",
         false,
         true,
         false,
         "成品出库_详细情况统计表",
         "成品出库_详细情况统计表",
         {"CK_CprK_Hz_Rpt", "产品入库汇总统计表", "产品名称", "木种", " 成品出库汇总统计表"},
         {"CK_CprK_xxTj_Rpt", "产品入库详细统计表", "产品名称", "木种", " 成品出库详细统计表"}},
        {"YY_BcpcK_cxTjB",
         "半成品出库查询统计表",
         "ck_bcpck_h",
         "ck_bcpck_b",
         "ckdh",
         "cklx",
         "产品",
         false,
         false,
         false,
         "半成品出库_详细情况统计表",
         "半成品出库_详细情况统计表",
         {"Ck_BcPrK_Hz_Rpt", "半成品出库汇总统计表", "产品名称", "材质", " 半成品出库汇总统计表"},
         {"cK_BcprK_XXtj_Rpt", "半成品出库详细统计表", "产品名称", "材质", " 半成品出库详细统计表"}},
        {"YY_yLcK_CxTjB",
         "原材料出库查询统计表",
         "ck_ylck_h",
         "ck_ylck_b",
         "ckdh",
         "cklx",
         "物料",
         false,
         true,
         false,
         "原材料出库_详细情况统计表",
         "原材料出库_详细情况统计表",
         {"CK_CprK_Hz_Rpt", "原材料出库汇总统计表", "原材料名称", "材质", " 原材料出库汇总统计表"},
         {"CK_CprK_xxTj_Rpt", "原材料出库详细统计表", "原材料名称", "材质", " 原材料出库详细统计表"}},
        {"YY_CcPcK_CxTjB",
         "残次品出库查询统计表",
         "ck_ccpck_h",
         "ck_ccpck_b",
         "ckdh",
         "cklx",
         "物品",
         false,
         true,
         true,
         "残次品出库_详细情况统计表",
         "残次品出库_详细情况统计表",
         {"Ck_CcPRk_HZ_Rpt", "残次品出库汇总统计表", "物品名称", "材质", " 残次品出库汇总统计表"},
         {"Ck_CcPrK_XXtJ_RpT", "残次品出库详细统计表", "物品名称", "材质", " 残次品出库详细统计表"}},
    };
    return all;
}

const MovementKind* movementKind(const QString& windowName) {
    for (const MovementKind& kind : movementKinds()) {
        if (kind.windowName.compare(windowName, Qt::CaseInsensitive) == 0)
            return &kind;
    }
    return nullptr;
}

} // namespace reports
