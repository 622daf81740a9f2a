#pragma once

#include "app/report/layout.h"

class QWidget;

namespace masterdata {

struct CatalogueKind;

// SyS_CpZL_Rpt as designed: every line of a catalogue grouped by category, one row per stock item with
// name, size, material, colour, unit and the two limits, on the list page frame.
const report::Layout& catalogueListLayout();

// The layout with the texts of that catalogue's print: title, preview caption, name and material headings.
report::Layout catalogueLayoutFor(const CatalogueKind& kind);

// Prints every line of the catalogue as a modal preview; refuses with "没有记录，不能打印！" when the code
// box shows no record. Raises DbError.
void printCatalogue(QWidget* parent, const CatalogueKind& kind, const QString& codeBoxText);

} // namespace masterdata
