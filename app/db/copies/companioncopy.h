#pragma once

#include "app/db/file/fileidentity.h"

#include <QString>
#include <optional>

namespace db {

// Copies the file source to the new file copy, readable by this user alone, and beside it, under the copy's
// names, what SQLite reads the file with: the rollback journal of a transaction that never finished and the
// log of a file in WAL mode. Opened, the copy reads as SQLite reads the file. Source and its companions are
// only read; nothing is left when it fails (a DbError naming the folder that refused the copy, or the file
// that could not be read).
//
// Another program may be writing the file: the file and its companions are read again after the copy, and
// the copy taken again when any of them changed, so that it holds them as they were at one moment, which
// SQLite reads whole; a file that keeps changing is refused (NotStockroomFile). A restore copies the chosen
// file beside the database so; a view of a file that cannot be read as it lies copies it into the temporary
// folder. Where expected is given, the file copied must be that one (else DbError with
// replacedWhileOpeningReason).
void copyWithCompanions(const QString& source, const QString& copy,
                        const std::optional<FileIdentity>& expected = std::nullopt);
// Removes such a copy and what SQLite kept beside it.
void removeWithCompanions(const QString& copy);

} // namespace db
