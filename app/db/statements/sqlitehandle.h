#pragma once

// SQLite's handle behind a db::Connection and back, and what app/db sets on the process's handle: app/db's
// own, for its units and for tests (the test `layers` refuses this header to every other folder).

#include "app/db/statements/connection.h"

namespace db {

// SQLite's connection behind connection.
sqlite3* sqliteHandle(Connection connection);
// handle as a connection: statements on it run without the checks of the process's database, even when
// it is the process's connection.
Connection asConnection(sqlite3* handle);
// Has SQLite tell, as each statement is prepared on handle, whether it opens a transaction: a Statement on
// the process's database checks one as a write. It takes the one authorizer SQLite keeps per connection.
void watchTransactionStarts(sqlite3* handle);

} // namespace db
