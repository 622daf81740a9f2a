#include "app/db/copies/copytarget.h"

#include "app/db/file/database.h"
#include "app/db/file/fileidentity.h"
#include "app/db/file/sqlitenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace db {
namespace {

// One file under two names (a link, a mount, another spelling of the path).
bool sameFile(const QString& a, const QString& b) {
    const std::optional<FileIdentity> first = fileIdentityAt(a);
    return first && first == fileIdentityAt(b);
}

// The status of the folder a name lies in; false when there is none.
bool folderOf(const QFileInfo& name, struct stat& status) {
    return ::stat(QFile::encodeName(name.absolutePath()).constData(), &status) == 0;
}

} // namespace

bool isDatabaseFile(const QString& path) {
    if (Database::path().isEmpty())
        return false;
    // A folder is told by its identity, not by its path: a folder mounted a second time elsewhere has a
    // path of its own that no link leads through. The name is compared without regard to case, as a disk
    // that folds case finds the file by either.
    const QFileInfo target(sqlitePath(path));
    struct stat targetFolder {};
    const bool folderFound = !target.filePath().isEmpty() && folderOf(target, targetFolder);
    for (const QString& database : {Database::path(), sqlitePath(Database::path())}) {
        const QFileInfo databaseName(database);
        struct stat databaseFolder {};
        const bool sameFolder = folderFound && folderOf(databaseName, databaseFolder) &&
                                FileIdentity::of(databaseFolder) == FileIdentity::of(targetFolder);
        for (const char* suffix : sqliteSuffixes) {
            const QString name = databaseName.fileName() + QLatin1String(suffix);
            if ((sameFolder && target.fileName().compare(name, Qt::CaseInsensitive) == 0) ||
                sameFile(path, database + QLatin1String(suffix)))
                return true;
        }
    }
    return false;
}

bool isProgramFile(const QString& path) {
    const QString program = QCoreApplication::applicationFilePath();
    return QFileInfo(path).absoluteFilePath() == program || sameFile(path, program);
}

} // namespace db
