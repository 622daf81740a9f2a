#pragma once

#include "app/db/file/systemschema.h"

#include <QDateTime>
#include <QString>

namespace db {

// Replaces the data of the open database, kept first beside it under keptCopyName(moment) (numbered when
// that name is taken, keepDatabase), with those of the database file source. The database file takes them
// in place, so every name of it shows them and the program's lock stays on it; source, and the journal and
// log SQLite reads it with, are only read, through a copy of them as they were at one moment. Raises
// NotStockroomFile when source is an Access database of the original program, cannot be read whole as
// SQLite reads it, kept changing while it was copied, or fails checkSystemDatabase with check; DbError when
// the database file is not in place or refuses to be written (prepareWrite), or anything else fails. The
// database then holds the data it had and nothing is left beside it, unless opening it again failed: the kept
// copy then stays, and the error says to start the program again and where the kept copy is. What a killed
// restore left beside the database is removed first (removeRestoreLeftovers).
void restoreDatabase(const QString& source, const QDateTime& moment, const FileCheck& check = {});

} // namespace db
