#include "app/db/openatstart.h"

#include "app/db/database.h"
#include "app/db/databaselock.h"
#include "app/db/filekind.h"
#include "app/db/restorerecord.h"
#include "app/db/singlename.h"

#include <QCoreApplication>
#include <QDir>

namespace db {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("db", text);
}

// Refuses what SQLite would misread at path: a name that is no regular file, an Access database, an
// empty file it would take for an empty database.
void checkKind(const QString& path) {
    switch (fileKindAt(path)) {
    case FileKind::Missing:
        throw DbError(tr("文件不存在"));
    case FileKind::NotRegular:
        throw DbError(notRegularFileReason());
    case FileKind::Access:
        throw DbError(accessFileReason());
    case FileKind::Empty:
        throw DbError(foreignDatabaseReason(FileKind::Empty));
    case FileKind::Sqlite:
    case FileKind::Other: // SQLite says why it is no database
        break;
    }
}

} // namespace

void openAtStart(const QString& path) {
    // Taken before the file is opened: a second program reads nothing of it, above all not the entries
    // the first one has open.
    if (!DatabaseLock::acquire(path))
        throw DatabaseInUse(tr("数据库 %1 正由另一个程序使用。同一个数据库文件同时只能由一个程序使用，"
                               "请到已经打开的程序中工作。")
                                .arg(QDir::toNativeSeparators(path)));
    // A file of two names loses its journal to the other name after a crash: refused before it is
    // opened, and before anything beside it is removed.
    checkSingleName(path);
    removeRestoreLeftovers(path);
    checkKind(path);
    Database::open(path);
    try {
        if (!DatabaseLock::isHeldOn(Database::openedFile()))
            throw DbError(tr("数据库文件在本程序启动的过程中被另一个文件替换，本程序没有使用它。"
                             "请重新启动本程序。"));
        // Read only: a file without the supplied tables gets none of the program's own either.
        if (!isSystemDatabase(Database::connection()))
            throw DbError(foreignDatabaseReason(FileKind::Sqlite));
    } catch (...) {
        Database::close();
        throw;
    }
}

} // namespace db
