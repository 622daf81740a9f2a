/*
 * Reads the rows of one stored document's print: the header chosen by id and number, joined to
 * each line it holds. The header's number and warehouse columns come first, so the rows carry the
 * header's values for them.
 */
#include "documents/documentprintrows.h"

#include "app/db/statements/sql.h"
#include "documents/documentkind.h"
#include "documents/heldlines.h"

namespace documents {

db::RecordSet documentPrintRows(const DocumentKind& kind, const QString& number, qint64 headerId) {
    return db::query(QStringLiteral("SELECT h.%1 AS %1, h.ckmc AS ckmc, h.*, b.* FROM %2 h INNER JOIN %3 b "
                                    "ON %4 WHERE %5 AND h.id = ? ORDER BY b.cpmc, b.gg")
                         .arg(kind.numberColumn(), kind.headerTable, kind.linesTable, heldBy(kind, "b", "h"),
                              heldUnder(kind, "h")),
                     {number, headerId});
}

} // namespace documents
