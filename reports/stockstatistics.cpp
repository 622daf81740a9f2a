#include "reports/stockstatistics.h"

#include "app/db/statements/sql.h"
#include "app/db/statements/transaction.h"
#include "posting/stockposting.h"
#include "reports/filters.h"

namespace reports {
namespace {

// Where a quantity stands against its limits, each condition said once: the marks and the alarm
// filters are both built from these two.
const QString belowLower = QStringLiteral("val(sl) < val(kcxx)");
const QString aboveUpper = QStringLiteral("val(sl) > val(kcsx)");

// The mark of a row: above the upper limit wins over below the lower one, as it always has where a
// lower limit lies above the upper.
const QString markExpression =
    QStringLiteral("CASE WHEN %1 THEN ? WHEN %2 THEN ? ELSE ? END").arg(aboveUpper, belowLower);
const QVariantList markValues{QStringLiteral("↑"), QStringLiteral("↓"), QStringLiteral(" ")};

QString alarmCondition(Alarm alarm) {
    switch (alarm) {
    case Alarm::Below:
        return QStringLiteral(" AND ") + belowLower;
    case Alarm::Above:
        return QStringLiteral(" AND ") + aboveUpper;
    case Alarm::Within:
        return QStringLiteral(" AND NOT (%1) AND NOT (%2)").arg(belowLower, aboveUpper);
    case Alarm::All:
        break;
    }
    return {};
}

} // namespace

void maintainTotals(const StatisticsKind& kind) {
    db::Transaction transaction;
    if (kind.alarms) {
        // Only rows whose mark changes are written.
        db::exec(QStringLiteral("UPDATE %1 SET sl_ts = %2 WHERE sl_ts IS NOT %2")
                     .arg(kind.table(), markExpression),
                 markValues + markValues);
    }
    db::exec(QStringLiteral("DELETE FROM %1 WHERE round(val(sl), ?) = 0").arg(kind.table()),
             {posting::quantityDecimals});
    transaction.commit();
}

db::RecordSet listTotals(const StatisticsKind& kind) {
    return db::query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(kind.table(), kind.orderBy));
}

db::RecordSet filterTotals(const StatisticsKind& kind, const QStringList& texts, Alarm alarm) {
    const Condition filters = filterCondition(texts);
    return db::query(QStringLiteral("SELECT * FROM %1 WHERE cpmc <> ''%2%3 ORDER BY %4")
                         .arg(kind.table(), filters.sql, alarmCondition(alarm), kind.orderBy),
                     filters.params);
}

} // namespace reports
