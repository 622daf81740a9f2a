/*
 * Reads a copy path from the first data_link row and snapshots the database there. It does so only
 * when the path is absolute and is not the live database or one of SQLite's side files. Database
 * errors are only logged.
 */
#include "app/login/autocopy.h"

#include "app/db/database.h"
#include "app/db/dberror.h"
#include "app/db/sql.h"
#include "app/db/vbtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>
#include <sys/stat.h>

namespace login {

namespace {

// One file under two names (a link, a mount, another spelling of the path).
bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    // Two paths name one file when both stat calls succeed and their device and inode match; a
    // path that cannot be stat'ed never matches.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The database file itself, or one of the files SQLite keeps beside it while it works.
bool isDatabaseFile(const QFileInfo& target, const QFileInfo& database) {
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString name = database.absoluteFilePath() + suffix;
        // The text comparison also catches a target that does not exist yet, which stat cannot
        // check.
        if (target.absoluteFilePath() == name || sameFile(target.absoluteFilePath(), name))
            return true;
    }
    return false;
}

} // namespace

QString autoCopyTarget() {
    const db::RecordSet settings =
        db::query(QStringLiteral("SELECT s_path FROM data_link ORDER BY id LIMIT 1"));
    if (settings.isEmpty())
        return {};
    const QString path = db::vbTrim(settings.text(QStringLiteral("s_path")));
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    // This keeps the snapshot from ever being written onto the open database's own files.
    if (isDatabaseFile(QFileInfo(path), QFileInfo(db::Database::path())))
        return {};
    return path;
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
