#pragma once

#include "app/db/statements/dberror.h"

namespace db {

// A file that is not a stock-room database, offered where one is expected.
class NotStockroomFile : public DbError {
public:
    using DbError::DbError;
};

} // namespace db
