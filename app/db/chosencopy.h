#pragma once

#include <QString>

namespace db {

// Copies the chosen file to the new file copy, private to this program, and beside it, under the copy's
// names, what SQLite reads with it: the rollback journal of a transaction that never finished and the log
// of a file in WAL mode. Another program may be writing the file: the file and its companions are read
// again after the copy, and the copy taken again when any of them changed, so that the copy holds them as
// they were at one moment, which SQLite reads whole. A file that keeps changing is refused
// (NotStockroomFile). The chosen file and its companions are only read; nothing is left when it fails.
void copyBeside(const QString& chosen, const QString& copy);
// Removes a private copy and what SQLite kept beside it.
void removeCopy(const QString& copy);

} // namespace db
