#pragma once

#include "app/db/file/fileidentity.h"

#include <QByteArray>
#include <functional>

namespace db {

// Runs opening, in which SQLite opens the database file named name (as SQLite names it: the full path it
// makes of the name), and requires the file it opens under that name to be expected: another is closed
// again at once, before SQLite reads a byte of it, and SQLite's opening fails. Returns false when a file was
// refused so. SQLite opens a file by its name, and its first read rolls back a journal beside it: a file put
// in the judged one's place meanwhile must never get that far.
bool openedOnlyIfExpected(const QByteArray& name, const FileIdentity& expected,
                          const std::function<void()>& opening);

} // namespace db
