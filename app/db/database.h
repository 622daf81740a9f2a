#pragma once

#include "app/db/dberror.h"

#include <QString>

struct sqlite3;

namespace db {

// A name that no copy of the database may be written to, said with what to do: the operator is to
// choose another.
class RefusedCopyTarget : public DbError {
public:
    using DbError::DbError;
};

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
    // The connection, for statements (db::Statement) and SQLite's own calls; raises DbError when no
    // database is open.
    static sqlite3* handle();
    // Raises DbError when the file at path() is no longer the one the connection holds open: replaced,
    // moved or deleted outside the program, it would take what is written now where nobody reads it
    // again. One look at the file; nothing when no database is open.
    static void checkFileInPlace();

    // Writes a consistent copy of the open database to target, into the file a link of that name leads
    // to. An earlier copy (an SQLite file) takes it in place through SQLite's backup (copyDatabaseInto):
    // its links and other names show the copy, and a failure leaves it as it was. A new name, a regular
    // file of another kind, or an SQLite file that SQLite cannot read (torn off), gets a new file renamed
    // over it, so a failed copy never destroys the one that was there. A database another program of the
    // system runs on (its lock), anything but a regular file (a device, a pipe, a folder) and links that
    // lead round in a loop raise RefusedCopyTarget; a failed write raises DbError. A copy the system keeps
    // beside the database (WritePlace::DatabaseFolder) says a failed write as its folder's.
    static void snapshotTo(const QString& target, WritePlace place = WritePlace::Chosen);
};

} // namespace db
