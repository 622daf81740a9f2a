#pragma once

#include <QString>

namespace db {

// Raises DbError, saying why and what to do (secondNamesReason), when the database file open at file has
// more than one name (hard links): SQLite keeps a transaction's rollback journal beside the name it opened
// the file by, so that a program started through another name after a crash would not find the journal and
// would read the half-written file. A symbolic link is no second name of the file: SQLite keeps the journal
// beside the file it leads to.
void checkSingleName(int file);
// Why a database file of that many names is not used, and what to do: said at the start and before a
// write on a file given a second name while the program runs.
QString secondNamesReason(qulonglong names);

} // namespace db
