#pragma once

#include "app/db/dberror.h"
#include "app/db/fileidentity.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace db {

// A name that no copy of the database may be written to, said with what to do: the operator is to
// choose another.
class RefusedCopyTarget : public DbError {
public:
    using DbError::DbError;
};

// What a caller requires of an earlier copy before a copy replaces it in place: given a connection to it,
// raises RefusedCopyTarget to leave it as it is.
using EarlierCopyCheck = std::function<void(sqlite3* earlier)>;

// The tables of the supplied schema (db::tables::all()) that a database lacks, given the lower-case names
// of the tables it holds: none for a database of this system.
QStringList systemTablesMissing(const QSet<QString>& tablesHeld);
// True when connection has open a database of this system: one that holds every table of the supplied
// schema.
bool isSystemDatabase(sqlite3* connection);

// The one connection of the process to the database file. The file is supplied with its tables in
// place; opening never creates it.
class Database {
public:
    static QString fileName() { return QStringLiteral("data_link.mdb"); }
    // The database file in the application folder.
    static QString defaultPath();

    // Opens the file read-write, or only to read it when it may not be written; a missing or unreadable
    // file raises DbError and leaves nothing behind. A database of this system made before the program's
    // own tables gets them now, or, when SQLite cannot write it now (the file or its folder refuses),
    // before the first write that checkFileInPlace lets through.
    static void open(const QString& path);
    static void close();
    static bool isOpen();
    static QString path();
    // The file the connection opened, whatever takes its name later.
    static FileIdentity openedFile();
    // The connection, for statements (db::Statement) and SQLite's own calls; raises DbError when no
    // database is open.
    static sqlite3* handle();
    // Raises DbError when the file at path() is no longer the one the connection holds open: replaced,
    // moved or deleted outside the program, it would take what is written now where nobody reads it
    // again; when it was given a second name (a hard link) meanwhile, which the start refuses
    // (checkSingleName); when the file refuses to be written (read-only, made unchangeable, on a
    // read-only disk), said as the file's reason; when the folder the journal is made in refuses a new file
    // (no right to write it, made unchangeable or append-only, even to the superuser), said as the folder's
    // reason; or when the file refused when it was opened, the connection
    // then reading it only, until the program starts again. Checked before a write begins: SQLite, once it
    // has begun, leaves its journal beside a file it could not write nor roll back, and no program could then
    // read the file. Nothing when no database is open.
    static void checkFileInPlace();

    // Writes a consistent copy of the open database to target, into the file a link of that name leads
    // to. An earlier copy (an SQLite file) takes it in place through SQLite's backup (copyDatabaseInto)
    // once check accepts it: its links and other names show the copy, and a failure leaves it as it was. A
    // new name, a regular file of another kind, or an SQLite file that SQLite cannot read (torn off), gets
    // a new file renamed over it, so a failed copy never destroys the one that was there. Raise
    // RefusedCopyTarget: a name holding a NUL; the database or a file SQLite keeps beside it, a file of the
    // program itself or a name of the restore's own files (db::isPrivateName), under any name or link; a
    // database another program of the system runs on (its lock); anything but a regular file (a device, a
    // pipe, a folder) and links that lead round in a loop. A failed write raises DbError.
    static void snapshotTo(const QString& target, const EarlierCopyCheck& check = {});
    // Writes a consistent copy of the open database into a new file at file, which must not exist or be
    // empty (VACUUM INTO), made as SQLite makes any database file. A failed write raises DbError naming
    // said, as a write to place.
    static void writeCopy(const QString& file, const QString& said, WritePlace place);
};

} // namespace db
