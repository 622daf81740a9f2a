#pragma once

struct sqlite3;

namespace db {

class Database;
class Statement;
struct SqliteAccess;

// A connection to a database, for the statements that must name one (db::Statement, db::query): the
// process's database (Database::connection()), a file looked into before it may replace the database, an
// earlier copy before a copy replaces it, the supplied schema in memory. It is passed on as it is and
// does not own what it names. SQLite's own handle behind it is app/db's alone
// (app/db/statements/sqlitehandle.h): a statement on the process's database is checked as the database's,
// which a handle would bypass.
class Connection {
private:
    friend class Database;
    friend class Statement;
    friend struct SqliteAccess; // behind sqliteHandle and asConnection (statements/sqlitehandle.h)

    Connection(sqlite3* handle, bool isDatabase) : m_handle(handle), m_isDatabase(isDatabase) {}

    sqlite3* m_handle;
    // The process's database, handed out by Database::connection(): a statement that writes on it is
    // checked as any statement on the database (Database::prepareWrite).
    bool m_isDatabase;
};

} // namespace db
