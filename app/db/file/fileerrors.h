#pragma once

#include "app/db/statements/dberror.h"

namespace db {

// The failures a file meets where the program expects its database, each a DbError said with what to do,
// told apart by type for the caller that answers them otherwise.

// A file that is not a stock-room database, offered where one is expected.
class NotStockroomFile : public DbError {
public:
    using DbError::DbError;
};

// Another file took the name of the one judged while the program opened it: before SQLite read anything,
// or once SQLite had first read the file it held, which plays a journal found beside the name into it.
class FileReplaced : public DbError {
public:
    enum class When { BeforeReading, AtFirstRead };
    explicit FileReplaced(When when = When::BeforeReading);
};

// A file that kept changing while it was copied: another program is writing it, and no copy holds it as it
// was at one moment.
class FileKeptChanging : public DbError {
public:
    FileKeptChanging();
};

// The database's file is held by another program of the system.
class DatabaseInUse : public DbError {
public:
    using DbError::DbError;
};

} // namespace db
