#pragma once

#include <QString>

namespace login {

// Where the automatic copy goes: s_path of the first settings row, trimmed, a relative path read against
// the program's folder; empty when no copy is to be made (no row, no path). Raises DbError.
QString autoCopyTarget();
// Copies the database to its target after a log-in attempt, into the file a link there leads to. Silent:
// a failure, or a target the copy may not take (db::snapshotTo: the database, the database
// another program runs on …, or an earlier file that is no copy of this factory's database: no SQLite file,
// not a database of this system, or one whose registration names another factory than the database in use,
// the first registration's name or none in both; read as SQLite reads the file, with a journal or log beside
// it, and judged on the file opened), is only noted on stderr, naming the other registration, and the
// previous copy survives it.
void autoCopy();

} // namespace login
