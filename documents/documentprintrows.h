#pragma once

#include "app/db/recordset.h"

#include <QString>

namespace documents {

struct DocumentKind;

// The rows of a document's print: its header beside each of its lines, ordered by name and then size,
// for the number as given. Both tables have a number and a warehouse column: the rows carry the
// header's. Raises db::DbError when the query fails.
db::RecordSet documentPrintRows(const DocumentKind& kind, const QString& number);

} // namespace documents
