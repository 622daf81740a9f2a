/*
 * One query over the kind's whole lines table, with no item code narrowing it.
 */
#include "masterdata/catalogueprintrows.h"

#include "app/db/statements/sql.h"
#include "masterdata/cataloguekind.h"

namespace masterdata {

db::RecordSet cataloguePrintRows(const CatalogueKind& kind) {
    return db::query(QStringLiteral("SELECT * FROM %1 ORDER BY cplb, cpmc, gg, caizh").arg(kind.linesTable));
}

} // namespace masterdata
