#pragma once

#include "app/db/dberror.h"

#include <QString>

namespace db {

// A file that is not a stock-room database, offered where one is expected.
class NotStockroomFile : public DbError {
public:
    using DbError::DbError;
};

// True when path names the open database file, under this or any other name (a link, another
// spelling of the path), one of the files SQLite keeps beside it while it works, or its lock file.
// Writing a copy there would destroy the database or free its lock.
bool isDatabaseFile(const QString& path);

// Raises DbError, with a description for the operator, unless the file at path is a stock-room
// database: it opens as SQLite, passes the integrity check and holds every table of the schema.
void checkStockroomFile(const QString& path);

// Replaces the open database with a copy of source. The source is copied beside the database and
// checked there first (checkStockroomFile); then the current database is kept as a consistent copy at
// keptCopy, the copy renamed over the database file and the connection reopened on it. Raises DbError
// when anything fails; the database is then the one that was open before.
void restoreDatabase(const QString& source, const QString& keptCopy);

} // namespace db
