#include "admin/operators.h"

#include "app/db/databasefile.h"
#include "app/db/sql.h"
#include "app/db/tablenames.h"
#include "login/logincheck.h"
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

void checkRestoredOperators(sqlite3* file) {
    // The log-in finds the first operator of a name, in any case (name is NOCASE in a file that passed
    // the structure check).
    const db::RecordSet operators = db::query(
        file, QStringLiteral("SELECT name, pass, t%1 AS operators_right FROM %2 AS p WHERE NOT EXISTS "
                             "(SELECT 1 FROM %2 AS q WHERE q.name = p.name AND q.id < p.id)")
                  .arg(operatorsRight)
                  .arg(db::tables::operators));
    bool anyCanLogIn = false;
    for (int i = 0; i < operators.recordCount(); ++i) {
        if (!login::canLogIn(operators.valueAt(i, QStringLiteral("name")),
                             operators.valueAt(i, QStringLiteral("pass"))))
            continue;
        anyCanLogIn = true;
        if (login::Rights::grants(operators.valueAt(i, QStringLiteral("operators_right")).toString()))
            return;
    }
    throw db::NotStockroomFile(
        anyCanLogIn ? QStringLiteral(
                          "所选数据库中没有能登录并拥有“系统权限分配”权限的操作员，恢复后将无人能管理操作员，"
                          "不能恢复。")
                    : QStringLiteral("所选数据库中没有能登录的操作员，恢复后将无人能登录本系统，不能恢复。"));
}

} // namespace admin
