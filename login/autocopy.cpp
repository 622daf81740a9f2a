#include "login/autocopy.h"

#include "app/db/copies/backup.h"
#include "app/db/file/database.h"
#include "app/db/file/filekind.h"
#include "app/db/file/systemschema.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"
#include "app/db/statements/vbtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QtDebug>
#include <optional>

namespace login {

QString autoCopyTarget() {
    const db::RecordSet settings =
        db::query(QStringLiteral("SELECT s_path FROM %1 ORDER BY id LIMIT 1").arg(db::tables::settings));
    if (settings.isEmpty())
        return {};
    const QString path = db::vbTrim(settings.text(QStringLiteral("s_path")));
    if (path.isEmpty())
        return {};
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(path);
}

namespace {

// The name of the first registration of the database connection has open; none without one.
std::optional<QString> registeredFactory(db::Connection connection) {
    const db::RecordSet row = db::query(
        connection, QStringLiteral("SELECT yymc FROM %1 ORDER BY id LIMIT 1").arg(db::tables::company));
    if (row.isEmpty() || row.value(QStringLiteral("yymc")).isNull())
        return std::nullopt;
    return row.text(QStringLiteral("yymc"));
}

// A registration's name as the note shows it.
QString shownFactory(const std::optional<QString>& factory) {
    return factory ? QStringLiteral("“%1”").arg(*factory) : QStringLiteral("（没有登记）");
}

// The copy is made unasked at every log-in: it replaces only what it can tell is a copy of this factory's
// data, never a clerk's file, the original program's Access database, another program's database, nor
// another factory's whose program is not running. An earlier copy is an SQLite file: anything else at the
// name named name is of kind.
void checkCopyKind(const QString& name, db::FileKind kind) {
    if (kind == db::FileKind::Sqlite)
        return;
    const QString reason = kind == db::FileKind::Access
                               ? db::accessFileReason()
                               : QStringLiteral("它不是本系统数据库的副本，自动备份不替换它。");
    throw db::RefusedCopyTarget(QStringLiteral("%1：%2").arg(name, reason));
}

// earlier is a view of the SQLite file named name.
void checkCopyOfThisFactory(const QString& name, db::Connection earlier) {
    std::optional<QString> theirs;
    try {
        if (!db::isSystemDatabase(earlier))
            throw db::RefusedCopyTarget(
                QStringLiteral("%1 不是本系统的数据库，自动备份不替换它。").arg(name));
        theirs = registeredFactory(earlier);
    } catch (const db::RefusedCopyTarget&) {
        throw;
    } catch (const db::DbError&) {
        // A file damaged where its registration lies may be anybody's.
        throw db::RefusedCopyTarget(
            QStringLiteral("%1 无法完整读出（它可能已损坏），不能确认它是本厂数据的副本，"
                           "自动备份不替换它。请管理员查看，不再需要时删除它。")
                .arg(name));
    }
    const std::optional<QString> ours = registeredFactory(db::Database::connection());
    if (theirs != ours)
        throw db::RefusedCopyTarget(QStringLiteral("%1 登记的工厂%2与正在使用的数据库登记的工厂%3不同，"
                                                   "不是本厂数据的副本，自动备份不替换它。")
                                        .arg(name, shownFactory(theirs), shownFactory(ours)));
}

} // namespace

void autoCopy() {
    try {
        const QString target = autoCopyTarget();
        if (!target.isEmpty())
            db::snapshotTo(target,
                           {[&](db::FileKind kind) { checkCopyKind(target, kind); },
                            [&](db::Connection earlier) { checkCopyOfThisFactory(target, earlier); }});
    } catch (const db::DbError& error) {
        qWarning().noquote() << QStringLiteral("自动备份没有进行：%1").arg(error.description());
    }
}

} // namespace login
