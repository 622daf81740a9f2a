#pragma once

#include "app/db/file/fileerrors.h"

#include <QString>

namespace db {

// Opens the database at path as the program starts, and opens nothing to write before it is judged a
// database of this system by a look that writes nothing (FileLook): anything else at the name (another
// program's file, an Access database of the original program, an empty or damaged file, a folder, pipe or
// device, a name that leads to no file) is refused, said as what it is, and left as it lies. The program's
// lock is taken before the file is read, shared on the file opened only to read (DatabaseInUse when another
// program holds it); the file's names and kind are told from the file so locked, and the lock is taken for
// writing on that judged file alone, which the connection then holds (Database::open). Any refusal raises
// DbError with the reason and what to do, and leaves no connection open. The order is the point: SQLite's
// opening to write rolls back a journal beside the file, whosever file it is.
void openAtStart(const QString& path);

} // namespace db
