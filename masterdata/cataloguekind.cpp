/*
 * Keeps the two catalogue kinds, product and raw material, and finds one by window name through
 * kinds::windowKind.
 */
#include "masterdata/cataloguekind.h"

#include "app/db/statements/tablenames.h"
#include "app/kinds/windowkinds.h"

namespace masterdata {

const QList<CatalogueKind>& catalogueKinds() {
    // A function-local static is built once on first call and kept for the program's life, so the
    // const CatalogueKind references that windows hold stay valid. The letters P and Y become
    // nextCode's code letters.
    static const QList<CatalogueKind> all{
        {"yy_cpbj",
         "商品资料设置",
         db::tables::productHeaders,
         db::tables::productLines,
         u'P',
         "商品",
         "商品查询",
         {"cplb", "cpmc", "gg", "caizh", "dw", "yanse", "dj", "kcsx", "kcxx"},
         {"产 品 资 料 统 计 表", "产品资料统计表", "产品名称", "木种"}},
        {"sYs_YlMC",
         "物品原材料_资料录入",
         db::tables::materialHeaders,
         db::tables::materialLines,
         u'Y',
         "物料",
         "物料查询",
         {"gg", "gys_bizh", "gys_dj", "jmdj", "jkdj"},
         {"原 材 料 资 料 统 计 表", "原 材 料 资 料 统 计 表", "物料名称", "材质"}},
    };
    return all;
}

const CatalogueKind* catalogueKind(const QString& windowName) {
    return kinds::windowKind(catalogueKinds(), windowName);
}

} // namespace masterdata
