#include "app/db/file/openatstart.h"

// The one use of copies/ from file/: what a killed restore left beside the file goes before it is opened.
#include "app/db/copies/restorerecord.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/file/fileidentity.h"
#include "app/db/file/filekind.h"
#include "app/db/file/fileview.h"
#include "app/db/file/singlename.h"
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

// Refuses what SQLite would misread at path: a name that is no regular file, an Access database, an
// empty file it would take for an empty database, a file of another kind it would call damaged.
void checkKind(const QString& path) {
    switch (const FileKind kind = fileKindAt(path)) {
    case FileKind::Missing:
        throw DbError(missingFileReason(path));
    case FileKind::NotRegular:
        throw DbError(notRegularFileReason());
    case FileKind::Access:
        throw DbError(accessFileReason());
    case FileKind::Empty:
    case FileKind::Other:
        throw DbError(foreignDatabaseReason(kind));
    case FileKind::Sqlite:
    case FileKind::Unreadable: // SQLite says why it cannot be read
        break;
    }
}

// Refuses the SQLite file at path, the one locked, unless a view that writes nothing shows a database of
// this system there.
void judge(const QString& path) {
    const FileView view(path, DatabaseLock::lockedFile());
    if (view.holdsSystemTables())
        return;
    if (view.isReadable() || view.isNoDatabase())
        throw DbError(foreignDatabaseReason(FileKind::Sqlite));
    throw DbError(view.failure());
}

} // namespace

void openAtStart(const QString& given) {
    // Each step below reaches the file by this one name: Qt cleans ".." by the text, the system resolves it.
    const QString path = systemPath(given);
    removeLeftViews();
    // Taken before the file is read, to judge it: a second program reads nothing of it, above all not the
    // entries the first one has open. Shared and on the file opened only to read, until the file is judged.
    if (!DatabaseLock::takeForJudging(path))
        throw inUse(given);
    // A file of two names loses its journal to the other name after a crash: refused before it is opened,
    // and before anything beside it is removed.
    checkSingleName(path);
    checkKind(path);
    judge(path);
    // The judged file, and no other, now taken to be written: the connection refuses it unless the name still
    // leads to it.
    if (!DatabaseLock::takeJudgedForUse())
        throw inUse(given);
    removeRestoreLeftovers(path);
    Database::open(path, DatabaseLock::lockedFile());
}

} // namespace db
