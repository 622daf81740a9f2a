#pragma once

#include "app/db/file/fileidentity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <span>

namespace db {

// The names SQLite opens: the file a name leads to, and the files it keeps beside that file.

// What ends the names of a database file and of the files SQLite keeps beside it while it works: its
// rollback journal, its WAL log and the log's index.
inline constexpr std::array<const char*, 4> sqliteSuffixes{"", "-journal", "-wal", "-shm"};
// The files SQLite reads a database with: the file, its journal and its log (the log's index it makes anew
// from the log).
inline constexpr std::span<const char* const> sqliteReadFiles = std::span(sqliteSuffixes).first<3>();
// The journal and the log, which SQLite rolls back or takes into the file when it opens it to write.
inline constexpr std::span<const char* const> sqliteLogs = std::span(sqliteSuffixes).subspan<1, 2>();

// The longest full name, in bytes, of a database file SQLite opens: its journal's name, the file's with
// "-journal", must fit in what its file system takes for a name. SQLite refuses a longer one without asking
// the system, which then has no reason of its own to give.
qsizetype longestSqlitePath();

// The full name SQLite opens for path, made as SQLite makes it: absolute, every symbolic link on the way and
// at its end followed, "." and ".." taken after the links before them (where the system takes them), a name
// that leads nowhere kept as it stands; empty where SQLite opens none, error then saying why: ELOOP for links
// in a loop, ENAMETOOLONG for a name longer than longestSqlitePath, else why a part of it cannot be looked
// at. An action resolves the name it is given here once, and works on the result: SQLite, handed it, finds
// nothing more to resolve in it.
QString sqlitePath(const QString& path, int* error = nullptr);
// A database's names, resolved once as an action on it begins: the name it is known by, its folder resolved
// as SQLite resolves it and its own name kept, so that a link at the name stays a link and every write can
// check that the name still leads to the file opened; and the full name SQLite opens (sqlitePath).
struct DatabaseNames {
    QString name;
    QString file;
};
// Raises DbError, saying why after the file's name, when SQLite opens no file of that name: too long, or as
// missingFileReason says.
DatabaseNames resolveDatabaseNames(const QString& given);

// What lies at the name of the journal or the log beside a database file.
struct SqliteLog {
    QString name; // the journal's or log's own name, without its folder
    FileIdentity identity;
    bool operator==(const SqliteLog&) const = default;
};
// What lies at the names of the journal and the log beside the file whose full name is file (sqlitePath), or
// whose name is file in the folder open at folder, which opening it to write would roll back or take in:
// anything at those names counts, a link too, whether or not it leads anywhere, since SQLite opens neither
// through a link.
QList<SqliteLog> sqliteLogsBeside(const QString& file, int folder = AT_FDCWD);
// Their names, for the operator.
QString logNames(const QList<SqliteLog>& logs);

} // namespace db
