#include "documents/documentkind.h"

namespace documents {

QString DocumentKind::directionWord() const {
    return isReceipt() ? QStringLiteral("入库") : QStringLiteral("出库");
}

const QList<DocumentKind>& documentKinds() {
    using posting::Direction;
    using posting::StockClassCode;
    static const QList<DocumentKind> kinds{
        {
            .windowName = QStringLiteral("CK_cprk_Djb"),
            .caption = QStringLiteral("产品入库登记"),
            .stockClass = StockClassCode::Finished,
            .direction = Direction::Receipt,
            .headerTable = QStringLiteral("ck_cprk_h"),
            .linesTable = QStringLiteral("ck_cprk_b"),
            .numberColumn = QStringLiteral("rkdh"),
            .typeColumn = QStringLiteral("rklx"),
            .letter = QStringLiteral("R"),
            .typeList = {QStringLiteral("生产入库"), QStringLiteral("退货入库")},
            .defaultType = QStringLiteral("生产入库"),
            .defaultWarehouse = QStringLiteral("成品仓库"),
            .itemWord = QStringLiteral("产品"),
            .pickerNameCaption = QStringLiteral("产品名称"),
            .catalogue = Catalogue::Products,
            .hasColour = true,
            .hasGoodsType = false,
            .numberTypedOnAdd = true,
            .allColumnsShown = true,
            .duplicateMessage = QStringLiteral("入库单编码，不能重复，请核对！"),
            .print = {.layout = QStringLiteral("CK_CpRk_Rpt"),
                      .previewCaption = QStringLiteral("产品入库单_打印"),
                      .title = QStringLiteral("产 品 入 库 单"),
                      .nameHeading = QStringLiteral("产品名称")},
        },
    };
    return kinds;
}

const DocumentKind* documentKind(const QString& windowName) {
    for (const DocumentKind& kind : documentKinds()) {
        if (kind.windowName == windowName)
            return &kind;
    }
    return nullptr;
}

} // namespace documents
