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

// Writes a consistent copy of the open database to target, into the file a link of that name leads to. An
// earlier copy SQLite can read takes it in place once check accepts it, so its other names show it too and
// a failure leaves it as it was; anything else gets a new file that takes the name only where the name still
// holds what was judged there (nothing, or the very file), so a failed copy never destroys what was there
// and nothing another program puts there meanwhile is replaced. Raises RefusedCopyTarget for a name holding
// a NUL, anything but a regular file, links that lead round in a loop, the database or a file SQLite keeps
// beside it and the program's own file (under any name), a name of the restore's own files
// (db::isPrivateName), and a database another program of the system runs on (its lock); DbError when an
// earlier file cannot be read or judged, was replaced while it was judged, has a journal or log beside it
// that SQLite would play into the copy, and when the write fails.
void snapshotTo(const QString& target, const EarlierCopyCheck& check = {});
// Writes a consistent copy of the open database into the empty file at file (VACUUM INTO), which the caller
// made (createFile) and removes when this fails. Raises DbError naming said, as a write to place.
void writeCopy(const QString& file, const QString& said, WritePlace place);

// Writes the whole of the database of connection from into the database of connection to, in to's file,
// through SQLite's backup: one transaction in its rollback journal (to is set to that journal mode), so a
// failure or a kill leaves the old contents or the new whole, and the file stays, with its links, its access
// and the locks on it. Raises DbError saying why the file at path could not take it (a full disk, a folder
// that may not be written) and what to do there.
void copyDatabaseInto(Connection from, Connection to, const QString& path,
                      WritePlace place = WritePlace::Chosen);

} // namespace db
