#pragma once

#include "app/db/file/filekind.h"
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

// What a caller requires of a file already at the name before a copy replaces it; each raises
// RefusedCopyTarget to leave the file as it is.
struct EarlierFileCheck {
    // Asked of any regular file there, of the kind its first bytes tell on the file opened.
    std::function<void(FileKind kind)> kind;
    // Asked of an SQLite file that reads as a database, given a look at it that writes nothing.
    std::function<void(Connection earlier)> database;
};

// Writes a consistent copy of the open database to target, into the file a link of that name leads to. The
// name is resolved once, its folder held open, and what lies there opened once and judged on that opened
// file. An earlier copy SQLite can read takes the data in place once check accepts it, so its other names
// show it too and a failure leaves it as it was; anything else gets a new file that takes the name only where
// the name still holds what was judged there (nothing, or the very file), so a failed copy never destroys
// what was there. Raises RefusedCopyTarget for a name holding a NUL, anything but a regular file, links that
// lead round in a loop, the database or a file SQLite keeps beside it and the program's own file (the file
// opened there, or a name of the database's companions in its folder), a name of the restore's own files
// (db::isPrivateName), a database another program of the system runs on (its lock), and what check refuses;
// DbError when the name is too long, an earlier file cannot be read or judged, was replaced while it was
// judged or written, has a journal or log beside it that SQLite would play into the copy, and when the write
// fails.
void snapshotTo(const QString& target, const EarlierFileCheck& check = {});
// What writeDatabaseInto writes into: a new file, which the caller removes when the write fails, or an
// earlier copy, which a write that fails once it has begun may leave incomplete, which the failure then says.
enum class Into { NewFile, EarlierCopy };
// Writes a consistent copy of the open database into the file open to write at file, from its start, and
// onto the disk: the file is written through the descriptor alone, so nothing beside its name is opened,
// written or removed. Room for it all is made first, its size kept, where the disk can say so, so that a full
// disk stops it before anything is overwritten. Raises DbError naming said, as a write to place.
void writeDatabaseInto(int file, const QString& said, WritePlace place, Into into = Into::NewFile);

// Writes the whole of the database of connection from into the database of connection to, in to's file,
// through SQLite's backup: one transaction in its rollback journal (to is set to that journal mode), so a
// failure or a kill leaves the old contents or the new whole, and the file stays, with its links, its access
// and the locks on it. Raises DbError saying why the file at path could not take it (a full disk, a folder
// that may not be written) and what to do there.
void copyDatabaseInto(Connection from, Connection to, const QString& path,
                      WritePlace place = WritePlace::Chosen);

} // namespace db
