/*
 * Builds a period's bound date condition and its print title.
 */
#include "reports/period.h"

#include "app/db/statements/dates.h"

namespace reports {

Condition Period::condition(const QString& dateColumn) const {
    // An end on a month's last day binds the next month's first, exclusive.
    return {QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(dateColumn),
            {db::isoDate(start), db::isoDate(end.addDays(1))}};
}

QString Period::title(const QString& tail) const {
    return QStringLiteral("自") + db::displayDate(start) + QStringLiteral("至") + db::displayDate(end) + tail;
}

} // namespace reports
