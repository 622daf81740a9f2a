#include "documents/documentprintrows.h"

#include "app/db/sql.h"
#include "documents/documentkind.h"

namespace documents {

db::RecordSet documentPrintRows(const DocumentKind& kind, const QString& number, qint64 headerId) {
    return db::query(QStringLiteral("SELECT h.%1 AS %1, h.ckmc AS ckmc, h.*, b.* FROM %2 h INNER JOIN %3 b "
                                    "ON h.%1 = b.%1 WHERE h.%1 = ? AND h.id = ? ORDER BY b.cpmc, b.gg")
                         .arg(kind.numberColumn(), kind.headerTable, kind.linesTable),
                     {number, headerId});
}

} // namespace documents
