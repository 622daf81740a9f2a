#include "app/db/openatstart.h"

#include "app/db/chosencopy.h"
#include "app/db/database.h"
#include "app/db/databaselock.h"
#include "app/db/filekind.h"
#include "app/db/restorerecord.h"
#include "app/db/singlename.h"
#include "app/db/sqlitecompanions.h"
#include "app/db/sqlitefile.h"
#include "app/db/sqlitehandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace db {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("db", text);
}

// Refuses what SQLite would misread at path: a name that is no regular file, an Access database, an
// empty file it would take for an empty database, a file of another kind it would call damaged.
void checkKind(const QString& path) {
    switch (const FileKind kind = fileKindAt(path)) {
    case FileKind::Missing:
        throw DbError(tr("文件不存在"));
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

// Whether SQLite keeps a rollback journal or a WAL log beside the file at path (beside the file a link
// leads to), which opening it would roll back or take in.
bool hasJournalOrLog(const QString& path) {
    const QString file = QFileInfo(path).canonicalFilePath();
    return std::any_of(sqliteLogs.begin(), sqliteLogs.end(),
                       [&](const char* suffix) { return QFileInfo::exists(file + QLatin1String(suffix)); });
}

// Whether the SQLite file at path lacks the system's tables, as SQLite would read it, judged without
// anything written to it: opening it to write would roll back a journal beside it or take a log into it,
// to another program's file too. Alone, the file is read as it lies (told it is immutable); with a journal
// or a log beside it, a private copy of them all is read, in which SQLite rolls back or takes in what it
// would in the file. None when it cannot be judged (no room for the copy, a file SQLite cannot read even
// so): opening it says why.
std::optional<bool> lacksSystemTables(const QString& path) {
    try {
        QByteArray name =
            "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath()).toPercentEncoding("/") +
            "?immutable=1";
        int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        std::optional<QTemporaryDir> copyFolder; // outlives the look into the copy
        if (hasJournalOrLog(path)) {
            if (!copyFolder.emplace().isValid())
                return std::nullopt;
            const QString copy = copyFolder->filePath(QStringLiteral("look.mdb"));
            copyBeside(path, copy);
            name = QFile::encodeName(copy);
            flags = SQLITE_OPEN_READWRITE;
        }
        const SqliteFile file(name, flags);
        return !isSystemDatabase(asConnection(file.handle()));
    } catch (const DbError&) {
        return std::nullopt;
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
    const std::optional<bool> lacksTables = lacksSystemTables(path);
    if (lacksTables.value_or(false))
        throw DbError(foreignDatabaseReason(FileKind::Sqlite));
    // On the very file the lock is on: a file put in its place meanwhile is refused before it is written.
    Database::open(path, DatabaseLock::lockedFile());
    if (lacksTables.has_value())
        return;
    try {
        // A file the look could not judge is judged as it opened. Read only: a file without the supplied
        // tables gets none of the program's own either.
        if (!isSystemDatabase(Database::connection()))
            throw DbError(foreignDatabaseReason(FileKind::Sqlite));
    } catch (...) {
        Database::close();
        throw;
    }
}

} // namespace db
