#pragma once

#include <QString>

namespace db {

// What a copy of the database may not be written to.

// True when path leads to the open database file, under this or any other name (a link, a hard link,
// another spelling of the path), or to one of the files SQLite keeps beside it while it works (its rollback
// journal, WAL log and the log's index, beside the name it was opened by and beside the file that name
// leads to), whether or not such a file exists now: a name of theirs, in any case, in their folder however
// that is reached (a link, the folder mounted a second time elsewhere). A copy written there would destroy
// the database, or the journal it is rolled back with.
bool isDatabaseFile(const QString& path);

// True when path names the program's own executable, under this or any other name.
bool isProgramFile(const QString& path);

} // namespace db
