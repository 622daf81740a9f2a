#include "app/db/start/openatstart.h"

#include "app/db/copies/restorerecord.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/filekind.h"
#include "app/db/file/filelook.h"
#include "app/db/file/singlename.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/statements/dberror.h"

#include <QCoreApplication>
#include <QDir>

namespace db {
namespace {

DatabaseInUse inUse(const QString& path) {
    return DatabaseInUse(tr("数据库 %1 正由另一个程序使用。同一个数据库文件同时只能由一个程序使用，"
                            "请到已经打开的程序中工作。")
                             .arg(QDir::toNativeSeparators(path)));
}

// Refuses what SQLite would misread in the regular file open at file: an Access database, an empty file it
// would take for an empty database, a file of another kind it would call damaged.
void checkKind(int file) {
    switch (const FileKind kind = fileKindOf(file)) {
    case FileKind::Access:
        throw DbError(accessFileReason());
    case FileKind::Empty:
    case FileKind::Other:
        throw DbError(foreignDatabaseReason(kind));
    default: // an SQLite file, or one SQLite says why it cannot read
        break;
    }
}

// Refuses the SQLite file whose full name is file, the one locked, unless a look that writes nothing shows a
// database of this system there.
void judge(const QString& file, const ExpectedFile& locked) {
    const FileLook look(file, locked);
    if (look.holdsSystemTables())
        return;
    if (look.isReadable() || look.isNoDatabase())
        throw DbError(foreignDatabaseReason(FileKind::Sqlite));
    throw DbError(look.failure());
}

} // namespace

void openAtStart(const QString& given) {
    removeLeftLooks();
    const DatabaseNames names = resolveDatabaseNames(given);
    // Taken before the file is read: a second program reads nothing of it, above all not the entries the
    // first one has open. A name that leads to no regular file is refused here, unopened.
    if (!DatabaseLock::takeForJudging(names))
        throw inUse(given);
    const ExpectedFile locked = *DatabaseLock::lockedFile();
    // Before anything beside it is removed.
    checkSingleName(locked.descriptor);
    checkKind(locked.descriptor);
    judge(names.file, locked);
    if (!DatabaseLock::takeJudgedForUse())
        throw inUse(given);
    removeRestoreLeftovers(names.name);
    Database::open(names, DatabaseLock::lockedFile());
}

} // namespace db
