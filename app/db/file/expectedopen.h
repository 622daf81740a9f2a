#pragma once

#include "app/db/file/fileidentity.h"

#include <QString>
#include <functional>

namespace db {

// Runs opening, in which SQLite opens the database file at path (the file's own path, also where SQLite is
// given a URI), and returns whether SQLite got the expected file and the name still leads to it once it has:
// false when another file took the name. SQLite opens a file by its name, and its first read rolls back a
// journal beside it: a file put in the judged one's place must never get that far. So SQLite's call of the
// system's open() of that name is taken over (through SQLite's own means of replacing its system calls):
// where the program holds the file (expected.descriptor), that very file is opened again through the
// descriptor, with SQLite's mode, and nothing at the name is opened at all; otherwise the file opened at the
// name is closed again, unread, unless it is the expected one.
bool openedOnlyIfExpected(const QString& path, const HeldFile& expected,
                          const std::function<void()>& opening);

} // namespace db
