#pragma once

#include "app/db/file/fileidentity.h"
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

    // Opens the file read-write, or only to read it when it may not be written; a missing or unreadable
    // file raises DbError and leaves nothing behind. A database of this system made before the program's
    // own tables gets them now, or, when SQLite cannot write it now (the file or its folder refuses),
    // before the first write that checkFileInPlace lets through. A database of this system it can write is
    // set to the program's journal mode, the rollback journal: a file switched to WAL by hand has its log
    // taken in and removed, and a failure there is raised as any failure to open. The file SQLite opens is
    // the one found at path before it opened it, and, when one is given, the expected file, opened again
    // through the program's descriptor of it where there is one (openedOnlyIfExpected); another file put in
    // its place meanwhile is refused before SQLite reads a byte of it (its first read would roll back a hot
    // journal beside it).
    static void open(const QString& path, std::optional<HeldFile> expected = std::nullopt);
    static void close();
    static bool isOpen();
    static QString path();
    // The connection, for statements that are given one (db::Statement, db::query): they run on it as any
    // statement on the database. Raises DbError when no database is open.
    static Connection connection();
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

private:
    // SQLite's connection, for the database's own calls; raises DbError when no database is open.
    static sqlite3* handle();
};

} // namespace db
