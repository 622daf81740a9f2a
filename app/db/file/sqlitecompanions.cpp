/*
 * Finds the file SQLite opens for a path, and the journal and log lying beside it.
 */
#include "app/db/file/sqlitecompanions.h"

#include <QFileInfo>

namespace db {

QString sqliteFileAt(const QString& path) {
    // canonicalFilePath is empty when nothing lies at the end, such as a link to no file; the
    // absolute path stands in then.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

QStringList sqliteLogsBeside(const QString& path) {
    const QString file = sqliteFileAt(path);
    QStringList present;
    for (const char* suffix : sqliteLogs)
        if (QFileInfo::exists(file + QLatin1String(suffix)))
            present << QFileInfo(file).fileName() + QLatin1String(suffix);
    return present;
}

} // namespace db
