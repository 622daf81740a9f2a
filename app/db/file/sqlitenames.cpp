#include "app/db/file/sqlitenames.h"

#include "app/db/file/filekind.h"
#include "app/db/statements/dberror.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>

namespace db {

QString sqlitePath(const QString& path, int* error) {
    sqlite3_vfs* const files = sqlite3_vfs_find(nullptr);
    QByteArray full(files->mxPathname + 1, '\0');
    const QByteArray name = QFile::encodeName(path);
    const int made = files->xFullPathname(files, name.constData(), int(full.size()), full.data());
    if ((made & 0xff) == SQLITE_OK)
        return QFile::decodeName(full.constData());
    // SQLite says only that it made no name. The system tells links in a loop and a part that cannot be
    // looked at; a name it finds, or one SQLite would keep as it stands were it not too long, is too long.
    struct stat status {};
    if (error)
        *error = ::stat(name.constData(), &status) == 0 || errno == ENOENT ? ENAMETOOLONG : errno;
    return {};
}

QString unresolvedReason(const QString& path, int error) {
    if (error == ENAMETOOLONG)
        return tr("文件名或路径太长，数据库无法打开这个文件。请把它放到路径短一些的文件夹中。");
    return missingFileReason(path);
}

QString withResolvedFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash == 0)
        return path;
    const QString folder = sqlitePath(slash < 0 ? QStringLiteral(".") : path.left(slash));
    if (folder.isEmpty())
        return QFileInfo(path).absoluteFilePath();
    return folder + u'/' + path.mid(slash + 1);
}

QStringList sqliteLogsBeside(const QString& path) {
    const QString file = sqlitePath(path);
    QStringList present;
    if (file.isEmpty())
        return present;
    for (const char* suffix : sqliteLogs)
        if (QFileInfo::exists(file + QLatin1String(suffix)))
            present << QFileInfo(file).fileName() + QLatin1String(suffix);
    return present;
}

} // namespace db
