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

// Another file took the name of the one judged while the program opened it.
class FileReplaced : public DbError {
public:
    FileReplaced();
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
