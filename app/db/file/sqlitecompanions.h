#pragma once

#include <QStringList>
#include <array>
#include <span>

namespace db {

// What ends the names of a database file and of the files SQLite keeps beside it while it works: its
// rollback journal, its WAL log and the log's index.
inline constexpr std::array<const char*, 4> sqliteSuffixes{"", "-journal", "-wal", "-shm"};
// Those of the files beside it.
inline constexpr std::span<const char* const> sqliteCompanions = std::span(sqliteSuffixes).subspan<1>();
// The files SQLite reads a database with: the file, its journal and its log (the log's index it makes anew
// from the log).
inline constexpr std::span<const char* const> sqliteReadFiles = std::span(sqliteSuffixes).first<3>();
// The journal and the log, which SQLite rolls back or takes into the file when it opens it to write.
inline constexpr std::span<const char* const> sqliteLogs = std::span(sqliteSuffixes).subspan<1, 2>();

// The file SQLite opens for path, whose companions lie beside it: the file a link leads to, or path itself
// where it leads to none.
QString sqliteFileAt(const QString& path);
// The names of the journal and the log that lie beside the file path leads to (beside the file a link leads
// to, where SQLite keeps them), which opening it to write would roll back or take in.
QStringList sqliteLogsBeside(const QString& path);

} // namespace db
