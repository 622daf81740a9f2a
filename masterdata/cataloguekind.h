#pragma once

#include "app/kinds/listtexts.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace masterdata {

// What the product and the raw-material catalogue windows do differently; one window class serves both.
struct CatalogueKind {
    QString windowName;
    QString caption;
    QString headerTable;
    QString linesTable;
    QChar letter;
    QString itemWord;    // "商品" or "物料": list, label and hidden-column captions
    QString searchLabel; // beside the search box
    // The columns of a copied line taken over from its source line.
    QStringList copiedColumns;
    // What the catalogue print sets on the shared list layout.
    kinds::ListTexts print;
};

const QList<CatalogueKind>& catalogueKinds();
// The kind of that window name (any case); null when none.
const CatalogueKind* catalogueKind(const QString& windowName);

} // namespace masterdata
