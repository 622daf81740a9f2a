#pragma once

#include "app/db/dberror.h"

#include <QString>

namespace db {

// The database's file is held by another program of the system: said with what to do.
class DatabaseInUse : public DbError {
public:
    using DbError::DbError;
};

// Opens the database at path as the program starts, in the one safe order: the program's lock on the
// file, before anything of it is read (DatabaseInUse when another program holds it); the refusal of a
// file of two names (checkSingleName), before anything beside it is removed; what a killed restore left
// (removeRestoreLeftovers); the refusal of a name that is no database of this system, said as what it is
// (a folder, pipe or device, an Access database of the original program, an empty file, a file that is no
// SQLite database, another program's SQLite file, told by a look that writes nothing, not even the journal
// or log beside it, which it reads in a private copy), with nothing written to it; and the connection
// (Database::open), which must hold the very file the lock is on: a file put in its place meanwhile is
// refused before the program writes anything. Any refusal raises DbError with the reason and what to do,
// and leaves no connection open.
void openAtStart(const QString& path);

} // namespace db
