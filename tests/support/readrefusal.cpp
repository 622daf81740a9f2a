/*
 * Sets SQLite's authorizer on the app's connection so that it arms itself on a DELETE from one
 * table and then denies reads of another. The destructor hands the authorizer back by calling
 * app/db's watchTransactionStarts.
 */
#include "tests/support/readrefusal.h"

#include "app/db/file/database.h"
#include "app/db/statements/sqlitehandle.h"

#include <sqlite3.h>

namespace {

int authorizeReads(void* self, int action, const char* first, const char*, const char*, const char*) {
    auto* refusal = static_cast<ReadRefusal*>(self);
    // Once armed it stays armed for the rest of the object's life, so every later read of the
    // table is denied too.
    if (action == SQLITE_DELETE && refusal->afterDeleteFrom == first)
        refusal->armed = true;
    if (action == SQLITE_READ && refusal->armed && refusal->table == first)
        return SQLITE_DENY;
    return SQLITE_OK;
}

} // namespace

void ReadRefusal::install() {
    sqlite3_set_authorizer(db::sqliteHandle(db::Database::connection()), &authorizeReads, this);
}

ReadRefusal::~ReadRefusal() {
    db::watchTransactionStarts(db::sqliteHandle(db::Database::connection()));
}
