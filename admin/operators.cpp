#include "admin/operators.h"

#include "app/db/sql.h"
#include "app/db/tablenames.h"
#include "login/rights.h"

namespace admin {

bool operatorNameTaken(const QString& name, qint64 exceptId) {
    // name is NOCASE: the log-in finds a name in any case, so two such names are one.
    return db::query(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE name = ? AND id <> ?")
                         .arg(db::tables::operators),
                     {name, exceptId})
               .value(QStringLiteral("n"))
               .toInt() > 0;
}

int otherOperatorsHoldingOperatorsRight(qint64 exceptId) {
    const db::RecordSet others =
        db::query(QStringLiteral("SELECT t%1 AS operators_right FROM %2 WHERE id <> ?")
                      .arg(operatorsRight)
                      .arg(db::tables::operators),
                  {exceptId});
    int holders = 0;
    for (int i = 0; i < others.recordCount(); ++i)
        if (login::Rights::grants(others.valueAt(i, QStringLiteral("operators_right")).toString()))
            ++holders;
    return holders;
}

int operatorCount() {
    return db::query(QStringLiteral("SELECT count(*) AS n FROM %1").arg(db::tables::operators))
        .value(QStringLiteral("n"))
        .toInt();
}

} // namespace admin
