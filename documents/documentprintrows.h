#pragma once

#include "app/db/statements/recordset.h"

#include <QString>

namespace documents {

struct DocumentKind;

// The rows of a document's print: its header (the stored row headerId, while it holds the number as
// given) beside each line it holds, ordered by name and then size. A second header of the number (in
// other case, as a file made before the unique index may hold) prints nothing of its own. Both tables have
// a number and a warehouse column: the rows carry the header's. Raises db::DbError when the query fails.
db::RecordSet documentPrintRows(const DocumentKind& kind, const QString& number, qint64 headerId);

} // namespace documents
