#pragma once

#include <QString>

namespace login {

// Where the automatic copy goes: s_path of the first settings row, trimmed, a relative path read against
// the program's folder; empty when no copy is to be made (no row, no path, the database file itself, or
// a file there that is no earlier copy). Raises DbError.
QString autoCopyTarget();
// Copies the database to its target after a log-in attempt, into the file a link there leads to. Silent:
// a failure, or a target that is the database another program runs on, is only noted on stderr, and the
// previous copy survives it.
void autoCopy();

} // namespace login
