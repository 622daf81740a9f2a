#pragma once

#include "app/db/statements/dberror.h"

#include <QString>

namespace db {

// The database's file is held by another program of the system: said with what to do.
class DatabaseInUse : public DbError {
public:
    using DbError::DbError;
};

// Opens the database at path as the program starts, in the one safe order, and opens nothing to write
// before it is judged a database of this system:
// - what a killed program left of its views in the temporary folder goes (removeLeftViews);
// - the program's lock, before anything of the file is read, taken shared on the file opened only to read
//   (DatabaseInUse when another program holds it);
// - the refusal of a file of two names (checkSingleName);
// - the refusal of a name that is no database of this system, said as what it is: a name that leads to no
//   file, a folder, pipe or device, an Access database of the original program, an empty file, a file that
//   is no SQLite database, a damaged one, another program's SQLite file, told by a view that writes nothing
//   (FileView), which says why when it cannot judge;
// - the lock taken for writing, on the judged file only;
// - what a killed restore left (removeRestoreLeftovers);
// - the connection (Database::open), which must hold the very file the lock is on.
// Any refusal raises DbError with the reason and what to do, and leaves no connection open and the file
// and what lies beside it as they were.
void openAtStart(const QString& path);

} // namespace db
