#pragma once

#include "app/db/file/systemschema.h"

#include <QDateTime>
#include <QString>

namespace db {

// Replaces the data of the open database with those of a copy of source. An Access database of the
// original program is refused first (NotStockroomFile). What an earlier restore that was killed left beside
// the database is removed (removeRestoreLeftovers). The source is copied beside the database, with the
// rollback journal and WAL log SQLite would read it with, all as they were at one moment
// (copyWithCompanions), and taken there as SQLite reads it (the journal of an unfinished transaction rolled
// back, the log's committed transactions taken in; a full disk meanwhile is a DbError); the source and its
// companions are only read. A file SQLite cannot read whole is refused with the database's words. The copy is
// then checked (checkSystemDatabase, with check); each refusal is a NotStockroomFile naming its reason. The
// current database is then kept beside it (keepDatabase), named keptCopyName(moment) or that name numbered,
// and the copy is written into the database file through the program's connection (copyDatabaseInto): every
// name of the file, a link included, shows the restored data, and the program's lock stays on it. The
// connection is opened again on the file, and the copy removed. Nothing is begun on a database file that is
// no longer in its place or refuses to be written (Database::checkFileInPlace). Every file the restore makes
// beside the database it records there before making it (RestoreRecord). Raises DbError when anything
// fails; the database then holds the data it had, and nothing is left beside it, unless only the opening
// again failed: the restored data and the kept copy then stay, and the error says to start the program
// again.
void restoreDatabase(const QString& source, const QDateTime& moment, const FileCheck& check = {});

} // namespace db
