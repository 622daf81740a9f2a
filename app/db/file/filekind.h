#pragma once

#include <QString>

namespace db {

// What a regular file is where a database is expected, told by its first bytes before SQLite opens it: SQLite
// would read a file of another kind as a damaged database, and take an empty file for an empty database it
// may write to.
enum class FileKind {
    Empty,
    Access, // a database of the original program, in Access's format (Jet 3/4 .mdb, ACE .accdb)
    Sqlite,
    Other,      // read, and none of the above: no SQLite database
    Unreadable, // its first bytes cannot be read, for SQLite to say why
};

// The kind of the regular file open at file, told by its first bytes.
FileKind fileKindOf(int file);

// Why a database at the start, said after the file's name: the name is no regular file; an Access
// database of the original program; an SQLite file, an empty file or a file of another kind that is no
// database of this system. Each says what to do.
QString notRegularFileReason();
QString accessFileReason();
QString foreignDatabaseReason(FileKind kind);
// Why no file is found at path, said after the file's name: nothing there, a symbolic link to a name where
// nothing is, or links that lead round in a loop.
QString missingFileReason(const QString& path);
// What the operator is told of an Access database chosen to be restored.
QString accessFileChosenReason();

} // namespace db
