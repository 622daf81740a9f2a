#pragma once

#include "app/db/statements/recordset.h"
#include "reports/movementkind.h"
#include "reports/period.h"

#include <QStringList>

namespace reports {

// Every line of the class and direction that has a header, of every date, with the header's date as
// year/month/day text, type and storekeeper; ordered by warehouse, category, name, date, number, size
// (and goods type).
db::RecordSet listMovements(const MovementKind& kind);
// The lines with a number whose header is dated within the period and which match every filter text
// (by box index), in the same order. The period must be valid.
db::RecordSet detailMovements(const MovementKind& kind, const QStringList& texts, const Period& period);
// The quantities of those lines summed per warehouse, category, code, name, size, material, colour,
// unit (and goods type), as a clerk adds up the lines shown (decimal_sum); ordered by the print's groups
// (warehouse, then category or goods type), then name, size, material, colour, unit and code.
db::RecordSet summariseMovements(const MovementKind& kind, const QStringList& texts, const Period& period);

} // namespace reports
