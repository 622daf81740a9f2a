#pragma once

// SQLite's handle behind a db::Connection and back: app/db's own, for its units and for tests (the test
// `layers` refuses this header to every other folder).

#include "app/db/connection.h"

namespace db {

// SQLite's connection behind connection.
sqlite3* sqliteHandle(Connection connection);
// handle as a connection: statements on it run without the checks of the process's database, even when
// it is the process's connection.
Connection asConnection(sqlite3* handle);

} // namespace db
