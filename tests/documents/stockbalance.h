#pragma once

#include "posting/stockclass.h"

#include <QString>

namespace documents {
struct DocumentKind;
}

// Where the stock totals of a class differ from receipts minus issues over the lines of its stored
// documents (every document window of the class), one line per stock key; empty when they agree. A
// document that the journal of open entries holds as edited is out of the totals, and left out.
QString stockMismatch(posting::StockClassCode stockClass);

// How many lines of a kind lie under a number that no header holds.
int unheldLines(const documents::DocumentKind& kind);

// Why a restore would refuse the open database for its stock totals; empty when it would take it.
QString restoreRefusal();
