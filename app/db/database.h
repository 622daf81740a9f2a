#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace db {

// The one connection of the process to the database file. The file is supplied with its tables in
// place; opening never creates it.
class Database {
public:
    static QString fileName() { return QStringLiteral("data_link.mdb"); }
    // The database file in the application folder.
    static QString defaultPath();

    // Opens the file read-write; a missing or unreadable file raises DbError and leaves nothing behind.
    static void open(const QString& path);
    static void close();
    static bool isOpen();
    static QString path();
    static QSqlDatabase connection();
    // The connection's own SQLite handle, for reading results without a copy per cell; raises DbError
    // when no database is open.
    static sqlite3* handle();
    // Raises DbError when the file at path() is no longer the one the connection holds open: replaced,
    // moved or deleted outside the program, it would take what is written now where nobody reads it
    // again. One look at the file; nothing when no database is open.
    static void checkFileInPlace();

    // Writes a consistent copy of the open database to target, into the file a link of that name leads
    // to. An earlier copy (an SQLite file) takes it in place through SQLite's backup (copyDatabaseInto):
    // its links and other names show the copy, and a failure leaves it as it was; a database another
    // program of the system runs on (its lock) is refused. A new name, or a regular file of another
    // kind, gets a new file renamed over it, so a failed copy never destroys the one that was there.
    // Anything else (a device, a pipe, a folder) raises DbError.
    static void snapshotTo(const QString& target);

private:
    static QString connectionName() { return QStringLiteral("stockroom"); }
};

} // namespace db
