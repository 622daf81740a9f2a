#pragma once

#include "app/db/dberror.h"

#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace db {

// A file that is not a stock-room database, offered where one is expected.
class NotStockroomFile : public DbError {
public:
    using DbError::DbError;
};

// The file a name leads to, whether or not it exists yet: the end of the symbolic links it leads through,
// in its folder named without links (as realpath names it); empty when the links lead round in a loop.
QString resolvedPath(const QString& path);

// True when path leads to the open database file, under this or any other name (a link, a hard link,
// another spelling of the path), or to one of the files SQLite keeps beside it while it works (its rollback
// journal, WAL log and the log's index, beside the name it was opened by and beside the file that name
// leads to), whether or not such a file exists now: a name of theirs, in any case, in their folder however
// that is reached (a link, the folder mounted a second time elsewhere). A copy written there would destroy
// the database, or the journal it is rolled back with.
bool isDatabaseFile(const QString& path);

// True when path names a file of the form the restore names its own files beside the database with: a
// start after a killed restore removes the files of such names that the restore recorded.
bool isPrivateName(const QString& path);

// Raises DbError, saying why and what to do (secondNamesReason), when the database file at path has more
// than one name (hard links): SQLite keeps a transaction's rollback journal beside the name it opened the
// file by, so that a program started through another name after a crash would not find the journal and
// would read the half-written file. A symbolic link is no second name of the file: SQLite keeps the journal
// beside the file it leads to.
void checkSingleName(const QString& path);
// Why a database file of that many names is not used, and what to do.
QString secondNamesReason(qulonglong names);

// True when path names the program's own executable, under this or any other name.
bool isProgramFile(const QString& path);

// True when path names a regular file that begins as an SQLite database does. Only a regular file is
// opened: a pipe of that name would wait for a writer.
bool isSqliteFile(const QString& path);

// Writes the whole of the database of connection from into the database of connection to, through
// SQLite's backup: one transaction in the rollback journal of to's file, so a failure or a kill leaves its
// old contents or the new whole, and the file itself stays, with its links, its access and the locks on
// it. Raises DbError saying why the file at path could not take it (a full disk, a folder that may not be
// written) and what to do there.
void copyDatabaseInto(sqlite3* from, sqlite3* to, const QString& path, WritePlace place = WritePlace::Chosen);

// What the layers above require of a database before its data replace those in use (its operators):
// given a connection to the file, raises NotStockroomFile with the reason to refuse it.
using FileCheck = std::function<void(sqlite3* file)>;

// Replaces the data of the open database with those of a copy of source. What an earlier restore that
// was killed left beside the database is removed first. The source is copied beside the database, with
// the rollback journal and WAL log SQLite would read it with, all as they were at one moment (a file
// another program keeps writing is refused as in use), and taken there as SQLite reads it (the journal of
// an unfinished transaction rolled back, the log's committed transactions taken in; a full disk meanwhile
// is a DbError); the source and its companions are only read. A file SQLite cannot read whole is refused
// with the database's words. The copy is then checked: it must pass the integrity check; hold every table
// of the supplied schema (a table the schema gained later may be missing), each defined as the schema
// defines it, and no trigger, view, table or index of its own (an index of the schema may be missing: a
// database made before it works without it); hold no blob in a text column (the program looks rows up by
// text, and a blob equals no text) and no NUL (case-blind comparison stops at one); and pass check. Each
// refusal is a NotStockroomFile naming its reason, as is an Access database of the original program. The
// current database is then kept as a consistent copy beside it, named keptCopyName(keptMark), or under the
// first name of the form <name>_2, <name>_3 … that no file has, written
// under a private name first and named only whole; and the copy is written into the database file through
// the program's connection (copyDatabaseInto): every name of the file, a link included, shows the restored
// data, and the program's lock stays on it. The connection is opened again on the file, and the copy
// removed. Nothing is begun on a database file that is no longer in its place or refuses to be written
// (Database::checkFileInPlace). Every file the restore makes beside the database it records there before
// making it, for a start after a kill to remove (removeRestoreLeftovers). Raises DbError when anything
// fails; the database then holds the data it had, and nothing is left beside it, unless only the opening
// again failed: the restored data and the kept copy then stay, and the error says to start the program
// again.
void restoreDatabase(const QString& source, const QString& keptMark, const FileCheck& check = {});

// The name a restore keeps the database under beside it before it replaces its data: the database's name
// before its suffix, "_恢复前_", mark, and its suffix (data_link_恢复前_20240419_101500.mdb).
QString keptCopyName(const QString& mark);
// Whether name is of that form, numbered as a restore numbers it when the name is taken (…_2.mdb) or not.
bool isKeptCopyName(const QString& name);

// Removes what a restore that was killed left beside the database at database: the files it recorded as
// its own (its private copy and the draft of the kept copy, named by the record's own stem, the files
// SQLite kept beside them, and a name of a kept copy's form, isKeptCopyName, still held by an empty file),
// each only while it is a regular file of one name and never the database nor a file SQLite keeps beside
// it, and then its record; nothing else, whatever its name. A record holding a line a restore does not
// write (made or changed by hand) is said on the error output and stays, and nothing is removed by that
// line. Only while this program holds the database's lock alone; a restore does it first.
void removeRestoreLeftovers(const QString& database);

// The CREATE statement of a table of the supplied schema; raises DbError when the schema has no such
// table.
QString suppliedTableDefinition(const QString& table);
// The tables of the supplied schema, in its order.
QStringList suppliedTableNames();

} // namespace db
