#pragma once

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

// The full name SQLite opens for path, made as SQLite makes it: absolute, every symbolic link on the way and
// at its end followed, "." and ".." taken after the links before them (where the system takes them), a name
// that leads nowhere kept as it stands; empty where SQLite can make none, error then saying why: ELOOP for
// links in a loop, ENAMETOOLONG for a name longer than SQLite opens, else why a part of it cannot be looked
// at. The one place a name is turned into the file SQLite opens: a name resolved here is handed to SQLite,
// which finds nothing more to resolve in it, so that SQLite opens the file the program looked at even when a
// link on the way is changed meanwhile.
QString sqlitePath(const QString& path, int* error = nullptr);
// Why no database can be opened at path when sqlitePath makes no name of it (error), said after its name.
QString unresolvedReason(const QString& path, int error);
// path with the folder it lies in resolved as SQLite resolves it (sqlitePath) and its own name kept, so that
// a link at the name stays a link: the name a database is known by, which must lead to the file opened before
// each write.
QString withResolvedFolder(const QString& path);
// The names of the journal and the log that lie beside the file path leads to (where SQLite keeps them),
// which opening it to write would roll back or take in; anything of those names counts, a folder too.
QStringList sqliteLogsBeside(const QString& path);

} // namespace db
