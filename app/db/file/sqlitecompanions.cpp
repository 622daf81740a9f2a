#include "app/db/file/sqlitecompanions.h"

#include <QFileInfo>

namespace db {

QStringList sqliteLogsBeside(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QString file = resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
    QStringList present;
    for (const char* suffix : sqliteLogs)
        if (QFileInfo::exists(file + QLatin1String(suffix)))
            present << QFileInfo(file).fileName() + QLatin1String(suffix);
    return present;
}

} // namespace db
