#pragma once

#include <string_view>

namespace db {

// Whether a UTF-8 value matches a LIKE pattern, as SQLite's LIKE decides it ("%" any run of characters,
// "_" one character, ASCII letters in either case), but for a pattern of any length: SQLite refuses a
// pattern past 50,000 bytes, and typed text must never make a query fail. Offered to statements as the
// function matches(value, pattern).
bool likeMatches(std::string_view value, std::string_view pattern);

} // namespace db
