#pragma once

#include "app/db/statements/recordset.h"
#include "reports/statisticskind.h"

#include <QStringList>

namespace reports {

// Where a row's quantity stands against its limits; All is no condition.
enum class Alarm { Below, Above, Within, All };

// The upkeep of a stock-totals table when its statistics window opens, as one transaction: every row
// gets its alarm mark (where the class has marks; only rows whose mark changes are written), and every
// row whose quantity comes to zero at the posting precision is deleted. A failure raises db::DbError
// and leaves the table as it was.
void maintainTotals(const StatisticsKind& kind);

// Every row of the table, in the window's order.
db::RecordSet listTotals(const StatisticsKind& kind);
// The rows with a name that match every filter text (by box index) and the alarm condition.
db::RecordSet filterTotals(const StatisticsKind& kind, const QStringList& texts, Alarm alarm);

} // namespace reports
