#pragma once

#include "app/db/statements/recordset.h"

namespace masterdata {

struct CatalogueKind;

// The rows of a catalogue's print: every line of the catalogue, ordered by category, name, size and
// material. Raises db::DbError when the query fails.
db::RecordSet cataloguePrintRows(const CatalogueKind& kind);

} // namespace masterdata
