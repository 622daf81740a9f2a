#include "reports/stockstatistics.h"

#include "app/db/sql.h"
#include "app/db/transaction.h"
#include "posting/stockposting.h"
#include "reports/filters.h"

namespace reports {
namespace {

// The mark of a row: above the upper limit wins over below the lower one, as it always has where a
// lower limit lies above the upper.
const QString markExpression =
    QStringLiteral("CASE WHEN val(sl) > val(kcsx) THEN ? WHEN val(sl) < val(kcxx) THEN ? ELSE ? END");
const QVariantList markValues{QStringLiteral("↑"), QStringLiteral("↓"), QStringLiteral(" ")};

QString alarmCondition(Alarm alarm) {
    switch (alarm) {
    case Alarm::Below:
        return QStringLiteral(" AND val(sl) < val(kcxx)");
    case Alarm::Above:
        return QStringLiteral(" AND val(sl) > val(kcsx)");
    case Alarm::Within:
        return QStringLiteral(" AND val(sl) >= val(kcxx) AND val(sl) <= val(kcsx)");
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
