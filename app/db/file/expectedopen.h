#pragma once

#include "app/db/file/fileidentity.h"

#include <QString>
#include <functional>

namespace db {

// Runs opening, in which SQLite opens the database file by the full name path (sqlitePath: the name SQLite
// is handed, and opens as it stands), and returns whether SQLite got the expected file and path still leads
// to it: false when another file took the name, which SQLite then has not read. Where the program holds the
// file (expected.descriptor), SQLite's open() of path opens that very file again through the descriptor;
// otherwise a file opened at path that is not the expected one is closed again unread. Any other name SQLite
// opens meanwhile, such as the one it makes of path when a folder on the way or the name itself was made a
// link, is not opened at all; nor is path through a descriptor that now holds another file (ESTALE). Checked
// as SQLite opens, not after: its first read rolls back a journal beside whatever file it got. opening is to
// open that file alone (one sqlite3_open_v2): any other file SQLite opened in it would be refused.
bool openedOnlyIfExpected(const QString& path, const ExpectedFile& expected,
                          const std::function<void()>& opening);

} // namespace db
