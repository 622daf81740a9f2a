#include "app/db/file/sqlitenames.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <sqlite3.h>

namespace db {

QString sqlitePath(const QString& path) {
    sqlite3_vfs* const files = sqlite3_vfs_find(nullptr);
    QByteArray full(files->mxPathname + 1, '\0');
    const int made =
        files->xFullPathname(files, QFile::encodeName(path).constData(), int(full.size()), full.data());
    if ((made & 0xff) != SQLITE_OK)
        return {};
    return QFile::decodeName(full.constData());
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
