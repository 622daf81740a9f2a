#pragma once

#include "app/db/statements/connection.h"
#include "app/db/statements/dberror.h"

#include <QString>
#include <functional>

namespace db {

// A name that no copy of the database may be written to, said with what to do: the operator is to
// choose another.
class RefusedCopyTarget : public DbError {
public:
    using DbError::DbError;
};

// What a caller requires of an earlier copy before a copy replaces it in place: given a connection to it,
// raises RefusedCopyTarget to leave it as it is.
using EarlierCopyCheck = std::function<void(Connection earlier)>;

// Writes a consistent copy of the open database to target, into the file a link of that name leads
// to. An earlier copy (an SQLite file) takes it in place through SQLite's backup (copyDatabaseInto)
// once check accepts it: its links and other names show the copy, and a failure leaves it as it was. A
// new name, a regular file of another kind, or an SQLite file that SQLite cannot read (torn off), gets
// a new file renamed over it, so a failed copy never destroys the one that was there. Raise
// RefusedCopyTarget: a name holding a NUL; the database or a file SQLite keeps beside it, a file of the
// program itself or a name of the restore's own files (db::isPrivateName), under any name or link; a
// database another program of the system runs on (its lock); anything but a regular file (a device, a
// pipe, a folder) and links that lead round in a loop. A failed write raises DbError.
void snapshotTo(const QString& target, const EarlierCopyCheck& check = {});
// Writes a consistent copy of the open database into a new file at file, which must not exist or be
// empty (VACUUM INTO), made as SQLite makes any database file. A failed write raises DbError naming
// said, as a write to place.
void writeCopy(const QString& file, const QString& said, WritePlace place);

// Writes the whole of the database of connection from into the database of connection to, through
// SQLite's backup: one transaction in the rollback journal of to's file, so a failure or a kill leaves its
// old contents or the new whole, and the file itself stays, with its links, its access and the locks on
// it. Raises DbError saying why the file at path could not take it (a full disk, a folder that may not be
// written) and what to do there.
void copyDatabaseInto(Connection from, Connection to, const QString& path,
                      WritePlace place = WritePlace::Chosen);

} // namespace db
