#pragma once

#include <array>

namespace db {

// What ends the names of a database file and of the files SQLite keeps beside it while it works: its
// rollback journal, its WAL log and the log's index.
inline constexpr std::array<const char*, 4> sqliteSuffixes{"", "-journal", "-wal", "-shm"};

} // namespace db
