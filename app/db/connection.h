#pragma once

#include <QString>

struct sqlite3;

namespace db {

class Database;
class Statement;

// A connection to a database, for the statements that must name one (db::Statement, db::query): the
// process's database (Database::connection()), a file looked into before it may replace the database, an
// earlier copy before a copy replaces it, the supplied schema in memory. Only app/db speaks to SQLite;
// the connection is passed on as it is and does not own what it names.
class Connection {
public:
    // SQLite's connection, as app/db's units hold it: statements on it run without the checks of the
    // process's database.
    Connection(sqlite3* handle) : m_handle(handle) {}

    // The file the connection has open; empty for a database in memory.
    QString fileName() const;

private:
    friend class Database;
    friend class Statement;
    friend sqlite3* sqliteHandle(Connection connection);

    Connection(sqlite3* handle, bool isDatabase) : m_handle(handle), m_isDatabase(isDatabase) {}

    sqlite3* m_handle;
    // The process's database, handed out by Database::connection(): a statement that writes on it is
    // checked as any statement on the database (Database::checkFileInPlace).
    bool m_isDatabase = false;
};

// SQLite's connection behind connection, for app/db's own units and for tests.
sqlite3* sqliteHandle(Connection connection);

} // namespace db
