#pragma once

#include "posting/stockclass.h"
#include "posting/stockposting.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace documents {

// Which catalogue the picker searches.
enum class Catalogue {
    Products,         // yy_bzdj_b, every column
    ProductsNoColour, // yy_bzdj_b without the colour
    Materials,        // sys_ylmc_b, every column
    ByGoodsType,      // chosen by the window's goods-type options
};

// What "打印" puts on the layout a window prints through; a shared layout shows the texts of the
// window that prints.
struct PrintTexts {
    QString layout;
    QString previewCaption;
    QString title; // L_BT
};

// The values in which the document windows differ; one design reads them.
struct DocumentKind {
    QString windowName;
    QString caption;
    posting::StockClassCode stockClass;
    posting::Direction direction;
    QString headerTable;
    QString linesTable;
    QString letter;
    QStringList typeList;
    QString defaultType;
    QString defaultWarehouse;
    QString itemWord;           // 产品, 物料 or 物品: the first word of the item captions
    QString pickerNameCaption;  // the picker's name heading
    QString pickerClassCaption; // the picker's (hidden) category heading
    Catalogue catalogue;
    bool numberTypedOnAdd; // a new document's number may be typed over (and is then checked); otherwise
                           // the number box is disabled for good and shows the proposal only
    bool allColumnsShown;  // every grid column shows; otherwise codes, numbers, classes and limits hide
    PrintTexts print;

    bool isReceipt() const { return direction == posting::Direction::Receipt; }
    // Whether the lines carry a colour, and a goods type (cp_lx) chosen by the goods-type options: as
    // the stock class's totals do.
    bool hasColour() const { return posting::stockClass(stockClass).hasColour; }
    bool hasGoodsType() const { return posting::stockClass(stockClass).hasGoodsType; }
    // The name heading of the print-out (L_CpMc).
    QString printNameHeading() const { return itemWord + QStringLiteral("名称"); }
    // "入库" or "出库", the word of every caption that names the number, type or date.
    QString directionWord() const;
    // The number and type columns of header and lines: rkdh/rklx on receipts, ckdh/cklx on issues.
    QString numberColumn() const;
    QString typeColumn() const;
    // The refusal of a typed number that is already stored.
    QString duplicateMessage() const;
    // The prompt over the goods-type options; empty where the lines carry no goods type.
    QString goodsTypePrompt() const;
};

// A goods type of the defective-goods windows: the option that chooses it, the catalogue its items are
// picked from, and what a picked line gets: cp_lx, and a colour in place of the catalogue's (when set).
struct GoodsType {
    QString option; // Op1, Op2, Op3
    QString name;   // the option's caption, stored in cp_lx
    Catalogue catalogue;
    QString colour;
};

const QList<GoodsType>& goodsTypes();

const QList<DocumentKind>& documentKinds();
// Null when no window of that name exists.
const DocumentKind* documentKind(const QString& windowName);
// The receipt or issue window of a stock class; every class has both.
const DocumentKind& documentKind(posting::StockClassCode stockClass, posting::Direction direction);

} // namespace documents
