#include "login/autocopy.h"

#include "app/db/database.h"
#include "app/db/databasefile.h"
#include "app/db/dberror.h"
#include "app/db/sql.h"
#include "app/db/vbtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace login {
namespace {

// An earlier copy is an SQLite file; anything else at the path (a clerk's file, the program itself) is
// no copy of ours to replace.
bool replaceable(const QString& target) {
    const QFileInfo info(target);
    if (!info.exists())
        return true;
    // Only a regular file is opened: a pipe of that name would hold the log-in until someone wrote to it.
    QFile file(target);
    return info.isFile() && file.open(QIODevice::ReadOnly) &&
           file.read(16) == QByteArrayLiteral("SQLite format 3\0");
}

} // namespace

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
    if (!replaceable(target)) {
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
