#pragma once

struct sqlite3;

namespace db {

// Registers on a connection the functions the program's statements call: val(x), a value read as the
// original's Val reads it (Null as 0); matches(text, pattern), LIKE for patterns of any length; and
// decimal_sum(x), a sum as a clerk adds up the values' decimal texts. Raises DbError when the connection
// refuses one: without them every statement that calls one would fail later.
void registerSqlFunctions(sqlite3* connection);

} // namespace db
