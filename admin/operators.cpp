#include "admin/operators.h"

#include "app/db/file/database.h"
#include "app/db/file/fileerrors.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"
#include "login/logincheck.h"
#include "login/rights.h"

namespace admin {
namespace {

// Whether an operator other than the one stored under exceptId (0: none stored yet) has this name, in
// any case.
bool nameTaken(const QString& name, qint64 exceptId) {
    // name is NOCASE: the log-in finds a name in any case, so two such names are one.
    return db::query(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE name = ? AND id <> ?")
                         .arg(db::tables::operators),
                     {name, exceptId})
               .value(QStringLiteral("n"))
               .toInt() > 0;
}

} // namespace

LogInCount operatorsWhoCanLogIn(db::Connection connection, std::optional<qint64> except) {
    // The log-in finds the first operator of a name, in any case (name is NOCASE, in a file offered for
    // restore once it passed the structure check).
    const QVariant gone = except ? QVariant(*except) : QVariant();
    const db::RecordSet operators = db::query(
        connection,
        QStringLiteral(
            "SELECT name, pass, t%1 AS operators_right FROM %2 AS p WHERE p.id IS NOT ? AND NOT "
            "EXISTS (SELECT 1 FROM %2 AS q WHERE q.name = p.name AND q.id < p.id AND q.id IS NOT ?)")
            .arg(operatorsRight)
            .arg(db::tables::operators),
        {gone, gone});
    LogInCount count;
    for (int i = 0; i < operators.recordCount(); ++i) {
        if (!login::canLogIn(operators.valueAt(i, QStringLiteral("name")),
                             operators.valueAt(i, QStringLiteral("pass"))))
            continue;
        ++count.operators;
        if (login::Rights::grants(operators.valueAt(i, QStringLiteral("operators_right")).toString()))
            ++count.managers;
    }
    return count;
}

namespace {

// The operators who can log in on the open database, but for the one stored under exceptId (0: none
// stored yet).
LogInCount othersWhoCanLogIn(qint64 exceptId) {
    return operatorsWhoCanLogIn(db::Database::connection(),
                                exceptId == 0 ? std::nullopt : std::optional<qint64>(exceptId));
}

} // namespace

OperatorRefusal confirmRefusal(const QString& name, qint64 id, bool holdsOperatorsRight) {
    if (name.isEmpty())
        return OperatorRefusal::NoName;
    if (name.trimmed() != name)
        return OperatorRefusal::BlanksAroundName;
    if (nameTaken(name, id))
        return OperatorRefusal::NameTaken;
    if (!holdsOperatorsRight && othersWhoCanLogIn(id).managers == 0)
        return OperatorRefusal::NoManagerLeft;
    return OperatorRefusal::None;
}

OperatorRefusal deleteRefusal(qint64 id) {
    const LogInCount others = othersWhoCanLogIn(id);
    if (others.operators == 0)
        return OperatorRefusal::LastOperator;
    if (others.managers == 0)
        return OperatorRefusal::NoManagerLeft;
    return OperatorRefusal::None;
}

void checkRestoredOperators(db::Connection file) {
    const LogInCount count = operatorsWhoCanLogIn(file);
    if (count.managers > 0)
        return;
    throw db::NotStockroomFile(
        count.operators > 0
            ? QStringLiteral(
                  "所选数据库中没有能登录并拥有“系统权限分配”权限的操作员，恢复后将无人能管理操作员，"
                  "不能恢复。")
            : QStringLiteral("所选数据库中没有能登录的操作员，恢复后将无人能登录本系统，不能恢复。"));
}

} // namespace admin
