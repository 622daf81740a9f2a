#pragma once

#include "app/db/file/fileidentity.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/statements/connection.h"
#include "app/db/statements/dberror.h"

#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace db {

// The one connection of the process to the database file. The file is supplied with its tables in
// place; opening never creates it.
class Database {
public:
    static QString fileName() { return QStringLiteral("data_link.mdb"); }
    // The database file in the application folder.
    static QString defaultPath();

    // Opens the database file of names, closing any connection open before: read-write, or only to read when
    // it may not be written. SQLite is handed names.file and opens it as it stands; names.name is the name
    // checked before each write (a link there stays a link). A database of this system gets the program's own
    // tables and the rollback journal (a WAL log taken in) now, or, when it cannot be written, the tables
    // before the first write prepareWrite lets through. Raises DbError, leaving no connection open, when no
    // regular file lies there, SQLite cannot open or read it (a journal or log its folder keeps from being
    // removed is said as the folder's reason) or those writes fail; FileReplaced when names.file leads to
    // another file than expected before SQLite opens it, as SQLite opens it (openedOnlyIfExpected: nothing of
    // that file is read), or once SQLite has first read it.
    static void open(const DatabaseNames& names, std::optional<ExpectedFile> expected = std::nullopt);
    // The same for the name given, resolved here (resolveDatabaseNames).
    static void open(const QString& given, std::optional<ExpectedFile> expected = std::nullopt);
    static void close();
    static bool isOpen();
    // The names the open database was opened by (empty when none is), and the file it is.
    static DatabaseNames names();
    static FileIdentity identity();
    // The connection, for statements that are given one (db::Statement, db::query): they run on it as any
    // statement on the database. Raises DbError when no database is open.
    static Connection connection();
    // Readies the database for a write, and raises DbError, saying why, when none must begin: the file at
    // path() is no longer the one the connection holds (replaced, moved or deleted outside the program), has
    // a second name (checkSingleName), refuses to be written, or refused when it was opened (then until the
    // program starts again); or the folder its journal is made in refuses a new file, an unchangeable or
    // append-only one even to the superuser. The file's and the folder's refusals are said as their own. A
    // database opened without the program's own tables gets them here. Nothing when no database is open.
    // Checked before a write begins, since SQLite, once it has begun, leaves its journal beside a file it
    // could neither write nor roll back, and no program could then read the file.
    static void prepareWrite();

private:
    // SQLite's connection, for the database's own calls; raises DbError when no database is open.
    static sqlite3* handle();
};

} // namespace db
