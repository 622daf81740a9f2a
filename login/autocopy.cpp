#include "login/autocopy.h"

#include "app/db/database.h"
#include "app/db/databasefile.h"
#include "app/db/dberror.h"
#include "app/db/sql.h"
#include "app/db/vbtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace login {

QString autoCopyTarget() {
    const db::RecordSet settings =
        db::query(QStringLiteral("SELECT s_path FROM data_link ORDER BY id LIMIT 1"));
    if (settings.isEmpty())
        return {};
    const QString path = db::vbTrim(settings.text(QStringLiteral("s_path")));
    if (path.isEmpty())
        return {};
    const QString target = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(path);
    if (db::isDatabaseFile(target))
        return {};
    // An earlier copy is an SQLite file; anything else at the path (a clerk's file, the program itself) is
    // no copy of ours to replace. A database another program runs on the copy passes over as it is made.
    if (QFileInfo::exists(target) && !db::isSqliteFile(target)) {
        qWarning().noquote() << "automatic copy not made:" << target << "is no earlier copy";
        return {};
    }
    return target;
}

void autoCopy() {
    try {
        const QString target = autoCopyTarget();
        if (!target.isEmpty())
            db::Database::snapshotTo(target);
    } catch (const db::DbError& error) {
        qWarning().noquote() << "automatic copy not made:" << error.description();
    }
}

} // namespace login
