#pragma once

#include "app/db/file/fileidentity.h"

#include <QString>
#include <fcntl.h>
#include <optional>

namespace db {

// Copies the file whose full name is source (sqlitePath) to the new file copy, readable by this user alone,
// and beside it, under the copy's names, what SQLite reads the file with (the rollback journal of an
// unfinished transaction, the WAL log): opened, the copy reads as SQLite reads the file. Source and its
// companions are only read. Raises DbError naming the file that could not be read or the folder that refused
// the copy, FileReplaced when expected is given and the file is another, and FileKeptChanging when the file
// kept changing while it was copied; nothing is left then. Another program may be writing the file, so it is
// read again after the copy and copied again when it changed: the copy holds the file and its companions as
// they were at one moment.
void copyWithCompanions(const QString& source, const QString& copy,
                        const std::optional<FileIdentity>& expected = std::nullopt);
// Removes such a copy and what SQLite kept beside it; copy is a name in the folder open at folder, or a path
// with AT_FDCWD.
void removeWithCompanions(const QString& copy, int folder = AT_FDCWD);

} // namespace db
