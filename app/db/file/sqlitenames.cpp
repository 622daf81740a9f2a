/*
 * Builds database names as SQLite's default VFS does, through its xFullPathname, and keeps them
 * short enough that a journal's name still fits mxPathname. resolveDatabaseNames resolves the
 * folder first, then the whole name, and turns each failure into a DbError. sqliteLogsBeside and
 * logNames list the journal and log present beside a file.
 */
#include "app/db/file/sqlitenames.h"

#include "app/db/file/filekind.h"
#include "app/db/statements/dberror.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace db {

qsizetype longestSqlitePath() {
    // Room is kept for the eight characters of "-journal"; with an mxPathname of 512 the longest
    // path is 504.
    return sqlite3_vfs_find(nullptr)->mxPathname - qsizetype(std::strlen("-journal"));
}

QString sqlitePath(const QString& path, int* error) {
    sqlite3_vfs* const files = sqlite3_vfs_find(nullptr);
    QByteArray full(files->mxPathname + 1, '\0');
    const QByteArray name = QFile::encodeName(path);
    const int made = files->xFullPathname(files, name.constData(), int(full.size()), full.data());
    // The low byte is the primary code, so an extended code whose primary is SQLITE_OK still
    // counts as a name made.
    if ((made & 0xff) == SQLITE_OK && qsizetype(std::strlen(full.constData())) <= longestSqlitePath())
        return QFile::decodeName(full.constData());
    // SQLite says only that it made no name. The system tells links in a loop and a part that cannot be
    // looked at; a name it finds, or one SQLite would keep as it stands were it not too long, is too long.
    if (error)
        *error = (made & 0xff) != SQLITE_OK && !statusAt(path, Links::Follow) && errno != ENOENT
                     ? errno
                     : ENAMETOOLONG;
    return {};
}

DatabaseNames resolveDatabaseNames(const QString& given) {
    const qsizetype slash = given.lastIndexOf(u'/');
    // A slash at 0 means a name in the root, so folder stays empty and the absolute path is taken;
    // no slash means the current folder. For "data/x.db", "data" is resolved and "/x.db" appended.
    const QString folder =
        slash == 0 ? QString() : sqlitePath(slash < 0 ? QStringLiteral(".") : given.left(slash));
    DatabaseNames names{
        folder.isEmpty() ? QFileInfo(given).absoluteFilePath() : folder + u'/' + given.mid(slash + 1), {}};
    int unresolved = 0;
    names.file = sqlitePath(names.name, &unresolved);
    // Only ENAMETOOLONG gets its own message; any other failure is said as a missing file.
    if (names.file.isEmpty() && unresolved == ENAMETOOLONG)
        throw DbError(tr("文件名或路径太长，数据库无法打开这个文件。请把它放到路径短一些的文件夹中。"));
    if (names.file.isEmpty())
        throw DbError(missingFileReason(given));
    return names;
}

QList<SqliteLog> sqliteLogsBeside(const QString& file, int folder) {
    QList<SqliteLog> present;
    const QString name = QFileInfo(file).fileName();
    for (const char* suffix : sqliteLogs)
        if (const std::optional<FileIdentity> found =
                identityAt(file + QLatin1String(suffix), Links::Keep, folder))
            present << SqliteLog{name + QLatin1String(suffix), *found};
    return present;
}

QString logNames(const QList<SqliteLog>& logs) {
    QStringList names;
    for (const SqliteLog& log : logs)
        names << log.name;
    // Joined with the Chinese enumeration comma, to sit inside the program's Chinese messages.
    return names.join(QStringLiteral("、"));
}

} // namespace db
