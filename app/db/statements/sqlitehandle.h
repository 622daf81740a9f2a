#pragma once

// SQLite's handle behind a db::Connection and back, what app/db sets on the process's handle, and what it
// says of a failure on one: app/db's own, for its units and for tests (the test `layers` refuses this header
// to every other folder).

#include "app/db/statements/connection.h"
#include "app/db/statements/dberror.h"

#include <QString>

namespace db {

// SQLite's connection behind connection.
sqlite3* sqliteHandle(Connection connection);
// handle as a connection: statements on it run without the checks of the process's database, even when
// it is the process's connection.
Connection asConnection(sqlite3* handle);
// Has SQLite tell, as each statement is prepared on handle, whether it opens a transaction: a Statement on
// the process's database checks one as a write. It takes the one authorizer SQLite keeps per connection.
void watchTransactionStarts(sqlite3* handle);
// databaseWriteFailure of the last failure of connection, whose database is the file at path.
QString databaseWriteFailure(const QString& path, sqlite3* connection, WritePlace place = WritePlace::Chosen);

} // namespace db
