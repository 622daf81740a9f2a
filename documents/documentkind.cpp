/*
 * Holds the fixed tables the document windows are built from: eight document kinds, a receipt and
 * an issue for each of the Finished, SemiFinished, RawMaterial and Defective stock classes, and
 * the three goods types of the defective-goods windows. Both tables are function-local statics,
 * built on the first call and returned by reference for the rest of the run, so references and
 * pointers taken into them stay valid. The small text methods derive every direction-dependent
 * word and column name from isReceipt(), so a kind stores only its direction. Windows find their
 * kind by window name, and the stock class with a direction picks the matching kind too.
 */
#include "documents/documentkind.h"

#include "app/kinds/windowkinds.h"

#include <algorithm>

namespace documents {

// Every caption that names the number, type or date starts from this word, and duplicateMessage
// and goodsTypePrompt are built on it, so changing it changes them as well.
QString DocumentKind::directionWord() const {
    return isReceipt() ? QStringLiteral("入库") : QStringLiteral("出库");
}

// Op1 and Op3 leave colour empty, so a line picked under them keeps the catalogue's colour; Op2
// searches ProductsNoColour, which has no colour, and gives the line "无" in its place. The name is
// what cp_lx receives, so renaming an entry changes the value that lines picked afterwards store.
const QList<GoodsType>& goodsTypes() {
    static const QList<GoodsType> types{
        {QStringLiteral("Op1"), QStringLiteral("成品"), Catalogue::Products, QString()},
        {QStringLiteral("Op2"), QStringLiteral("半成品"), Catalogue::ProductsNoColour, QStringLiteral("无")},
        {QStringLiteral("Op3"), QStringLiteral("原材料"), Catalogue::Materials, QString()},
    };
    return types;
}

// One column name serves both the header and the lines table of a kind, so a receipt such as
// ck_cprk_h with ck_cprk_b is read and written through rkdh, an issue such as ck_cpck_h with
// ck_cpck_b through ckdh.
QString DocumentKind::numberColumn() const {
    return isReceipt() ? QStringLiteral("rkdh") : QStringLiteral("ckdh");
}

QString DocumentKind::typeColumn() const {
    return isReceipt() ? QStringLiteral("rklx") : QStringLiteral("cklx");
}

// Built from directionWord, so an issue kind's message begins with "出库" and a receipt kind's with
// "入库"; the rest of the text is the same for all eight kinds.
QString DocumentKind::duplicateMessage() const {
    return directionWord() + QStringLiteral("单编码，不能重复，请核对！");
}

// %1 takes directionWord, so a receipt kind's prompt names "入库"; a kind whose lines carry no goods
// type gets the empty string rather than a prompt without the word.
QString DocumentKind::goodsTypePrompt() const {
    return hasGoodsType() ? QStringLiteral("请选择%1物品种类").arg(directionWord()) : QString();
}

// Designated initializers must name the members in DocumentKind's declaration order, so a new
// member goes into every entry at its place; a member left out of an entry is value-initialised
// rather than refused by the compiler.
const QList<DocumentKind>& documentKinds() {
    using posting::Direction;
    using posting::StockClassCode;
    // Eight kinds, two per stock class, the receipt before the issue. numberTypedOnAdd and
    // allColumnsShown are true for the two Finished kinds and the SemiFinished receipt only, the
    // first three entries. The raw-material kinds print through CK_CpRk_Rpt and CK_CpCk_Rpt, the
    // Finished kinds' layouts, with their own preview captions and titles. The two Defective kinds
    // search ByGoodsType, so their catalogue follows the goods-type option chosen in the window.
    static const QList<DocumentKind> kinds{
        {
            .windowName = QStringLiteral("CK_cprk_Djb"),
            .caption = QStringLiteral("产品入库登记"),
            .stockClass = StockClassCode::Finished,
            .direction = Direction::Receipt,
            .headerTable = QStringLiteral("ck_cprk_h"),
            .linesTable = QStringLiteral("ck_cprk_b"),
            .letter = QStringLiteral("R"),
            .typeList = {QStringLiteral("生产入库"), QStringLiteral("退货入库")},
            .defaultType = QStringLiteral("生产入库"),
            .defaultWarehouse = QStringLiteral("成品仓库"),
            .itemWord = QStringLiteral("产品"),
            .pickerNameCaption = QStringLiteral("产品名称"),
            .pickerClassCaption = QStringLiteral("产品类别"),
            .catalogue = Catalogue::Products,
            .numberTypedOnAdd = true,
            .allColumnsShown = true,
            .print = {.layout = QStringLiteral("CK_CpRk_Rpt"),
                      .previewCaption = QStringLiteral("产品入库单_打印"),
                      .title = QStringLiteral("产 品 入 库 单")},
        },
        {
            .windowName = QStringLiteral("CK_CpCk_DjB"),
            .caption = QStringLiteral("产品出库单"),
            .stockClass = StockClassCode::Finished,
            .direction = Direction::Issue,
            .headerTable = QStringLiteral("ck_cpck_h"),
            .linesTable = QStringLiteral("ck_cpck_b"),
            .letter = QStringLiteral("C"),
            .typeList = {QStringLiteral("销售出库"), QStringLiteral("领料出库")},
            .defaultType = QStringLiteral("销售出库"),
            .defaultWarehouse = QStringLiteral("成品仓库"),
            .itemWord = QStringLiteral("产品"),
            .pickerNameCaption = QStringLiteral("产品名称"),
            .pickerClassCaption = QStringLiteral("产品类别"),
            .catalogue = Catalogue::Products,
            .numberTypedOnAdd = true,
            .allColumnsShown = true,
            .print = {.layout = QStringLiteral("CK_CpCk_Rpt"),
                      .previewCaption = QStringLiteral("成品出库登记表"),
                      .title = QStringLiteral("产 品 出 库 单")},
        },
        {
            .windowName = QStringLiteral("Ck_BcPRk_DjB"),
            .caption = QStringLiteral("半成品入库登记表"),
            .stockClass = StockClassCode::SemiFinished,
            .direction = Direction::Receipt,
            .headerTable = QStringLiteral("ck_bcprk_h"),
            .linesTable = QStringLiteral("ck_bcprk_b"),
            .letter = QStringLiteral("B"),
            .typeList = {QStringLiteral("生产入库"), QStringLiteral("车间退料")},
            .defaultType = QStringLiteral("生产入库"),
            .defaultWarehouse = QStringLiteral("半成品库"),
            .itemWord = QStringLiteral("产品"),
            .pickerNameCaption = QStringLiteral("半成品名称"),
            .pickerClassCaption = QStringLiteral("产品类别"),
            .catalogue = Catalogue::ProductsNoColour,
            .numberTypedOnAdd = true,
            .allColumnsShown = true,
            .print = {.layout = QStringLiteral("Ck_BCpRk_Rpt"),
                      .previewCaption = QStringLiteral("半成品入库单"),
                      .title = QStringLiteral("半 成 品 入 库 单")},
        },
        {
            .windowName = QStringLiteral("CK_BCpCk_DjB"),
            .caption = QStringLiteral("半成品出库登记表"),
            .stockClass = StockClassCode::SemiFinished,
            .direction = Direction::Issue,
            .headerTable = QStringLiteral("ck_bcpck_h"),
            .linesTable = QStringLiteral("ck_bcpck_b"),
            .letter = QStringLiteral("D"),
            .typeList = {QStringLiteral("生产出库"), QStringLiteral("销售出库")},
            .defaultType = QStringLiteral("生产出库"),
            .defaultWarehouse = QStringLiteral("半成品库"),
            .itemWord = QStringLiteral("产品"),
            .pickerNameCaption = QStringLiteral("产品名称"),
            .pickerClassCaption = QStringLiteral("产品类别"),
            .catalogue = Catalogue::ProductsNoColour,
            .numberTypedOnAdd = false,
            .allColumnsShown = false,
            .print = {.layout = QStringLiteral("Ck_BcPcK_Rpt"),
                      .previewCaption = QStringLiteral("半 成 品 出 库 单"),
                      .title = QStringLiteral("半 成 品 出 库 单")},
        },
        {
            .windowName = QStringLiteral("CK_YlRk_DjB"),
            .caption = QStringLiteral("物品原材料入库登记"),
            .stockClass = StockClassCode::RawMaterial,
            .direction = Direction::Receipt,
            .headerTable = QStringLiteral("ck_ylrk_h"),
            .linesTable = QStringLiteral("ck_ylrk_b"),
            .letter = QStringLiteral("L"),
            .typeList = {QStringLiteral("进料入库"), QStringLiteral("车间退料")},
            .defaultType = QStringLiteral("进料入库"),
            .defaultWarehouse = QStringLiteral("原料仓库"),
            .itemWord = QStringLiteral("物料"),
            .pickerNameCaption = QStringLiteral("物料名称"),
            .pickerClassCaption = QStringLiteral("物料类别"),
            .catalogue = Catalogue::Materials,
            .numberTypedOnAdd = false,
            .allColumnsShown = false,
            .print = {.layout = QStringLiteral("CK_CpRk_Rpt"),
                      .previewCaption = QStringLiteral("原材料入库单"),
                      .title = QStringLiteral("原 材 料 入 库 单")},
        },
        {
            .windowName = QStringLiteral("CK_YLcK_dJB"),
            .caption = QStringLiteral("物品原料出库登记表"),
            .stockClass = StockClassCode::RawMaterial,
            .direction = Direction::Issue,
            .headerTable = QStringLiteral("ck_ylck_h"),
            .linesTable = QStringLiteral("ck_ylck_b"),
            .letter = QStringLiteral("M"),
            .typeList = {QStringLiteral("车间领料"), QStringLiteral("其它出库")},
            .defaultType = QStringLiteral("车间领料"),
            .defaultWarehouse = QStringLiteral("原料仓库"),
            .itemWord = QStringLiteral("物料"),
            .pickerNameCaption = QStringLiteral("物料名称"),
            .pickerClassCaption = QStringLiteral("产品类别"),
            .catalogue = Catalogue::Materials,
            .numberTypedOnAdd = false,
            .allColumnsShown = false,
            .print = {.layout = QStringLiteral("CK_CpCk_Rpt"),
                      .previewCaption = QStringLiteral("原材料出库单"),
                      .title = QStringLiteral("原 材 料 出 库 单")},
        },
        {
            .windowName = QStringLiteral("Ck_CcPrK_DjB"),
            .caption = QStringLiteral("残次品入库登记表"),
            .stockClass = StockClassCode::Defective,
            .direction = Direction::Receipt,
            .headerTable = QStringLiteral("ck_ccprk_h"),
            .linesTable = QStringLiteral("ck_ccprk_b"),
            .letter = QStringLiteral("Y"),
            .typeList = {QStringLiteral("生产入库"), QStringLiteral("退货入库")},
            .defaultType = QStringLiteral("车间返库"),
            .defaultWarehouse = QStringLiteral("残次品库"),
            .itemWord = QStringLiteral("物品"),
            .pickerNameCaption = QStringLiteral("物品名称"),
            .pickerClassCaption = QStringLiteral("物品类别"),
            .catalogue = Catalogue::ByGoodsType,
            .numberTypedOnAdd = false,
            .allColumnsShown = false,
            .print = {.layout = QStringLiteral("Ck_CcPrK_Rpt"),
                      .previewCaption = QStringLiteral("残 次 品 入 库 单"),
                      .title = QStringLiteral("残 次 品 入 库 单")},
        },
        {
            .windowName = QStringLiteral("Ck_CcPcK_DjB"),
            .caption = QStringLiteral("残次品出库登记表"),
            .stockClass = StockClassCode::Defective,
            .direction = Direction::Issue,
            .headerTable = QStringLiteral("ck_ccpck_h"),
            .linesTable = QStringLiteral("ck_ccpck_b"),
            .letter = QStringLiteral("Z"),
            .typeList = {QStringLiteral("领料出库"), QStringLiteral("销售出库")},
            .defaultType = QStringLiteral("车间领料"),
            .defaultWarehouse = QStringLiteral("残次品库"),
            .itemWord = QStringLiteral("物品"),
            .pickerNameCaption = QStringLiteral("物品名称"),
            .pickerClassCaption = QStringLiteral("物品类别"),
            .catalogue = Catalogue::ByGoodsType,
            .numberTypedOnAdd = false,
            .allColumnsShown = false,
            .print = {.layout = QStringLiteral("Ck_CcPcK_Rpt"),
                      .previewCaption = QStringLiteral("残 次 品 出 库 单"),
                      .title = QStringLiteral("残 次 品 出 库 单")},
        },
    };
    // documentKind hands out pointers and references into this list; they stay valid because the
    // list is static and never changed after it is built.
    return kinds;
}

const DocumentKind* documentKind(const QString& windowName) {
    return kinds::windowKind(documentKinds(), windowName);
}

// Takes the first kind whose stock class and direction both match; with one receipt and one issue
// per class in the table, each pair matches exactly one entry, e.g. SemiFinished with Issue gives
// CK_BCpCk_DjB, whose lines lie in ck_bcpck_b.
const DocumentKind& documentKind(posting::StockClassCode stockClass, posting::Direction direction) {
    const QList<DocumentKind>& kinds = documentKinds();
    return *std::find_if(kinds.begin(), kinds.end(), [&](const DocumentKind& kind) {
        return kind.stockClass == stockClass && kind.direction == direction;
    });
}

} // namespace documents
