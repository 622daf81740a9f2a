#pragma once

#include "posting/stockclass.h"

#include <QString>

namespace documents {
struct DocumentKind;
}

// Where the stock totals of a class differ from receipts minus issues over the lines of its stored
// documents (every document window of the class), one line per stock key; empty when they agree. The
// document being edited (kind and number), which is out of the totals, is left out.
QString stockMismatch(posting::StockClassCode stockClass, const documents::DocumentKind* editedKind = nullptr,
                      const QString& edited = QString());

// How many lines of a kind lie under a number that no header holds.
int unheldLines(const documents::DocumentKind& kind);

// Why a restore would refuse the open database for its stock totals; empty when it would take it.
QString restoreRefusal();
