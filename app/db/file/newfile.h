#pragma once

#include "app/db/file/descriptor.h"
#include "app/db/file/fileidentity.h"

#include <QString>
#include <functional>

namespace db {

// The files the program makes beside a database or a chosen name: made new, given their name only where no
// file holds it, and removed only while the name still leads to the file made.

// Six letters or digits drawn at random: what tells a file the program makes from others of like names.
QString randomStem();

// Makes the new, empty file path as SQLite makes a database file (read and write for its owner, read for the
// others, less what the process's umask takes away) and holds it open; not open, errno saying why, when a
// file holds the name (EEXIST) or the folder refuses it.
Descriptor createFile(const QString& path);

// Gives the file from the name to unless a file holds it, in one step that replaces nothing: renameat2
// without replacing, or, on a disk that cannot (some network folders), a second name that from then gives up
// (link), beforeLink called first. 0 once done; else the error number: EEXIST when a file holds to,
// EOPNOTSUPP when the disk can do neither, or the folder's refusal.
int renameWithoutReplacing(const QString& from, const QString& to,
                           const std::function<void()>& beforeLink = {});

// Removes path while it still names the file made, and nothing another program put there meanwhile.
void removeIfStill(const QString& path, const FileIdentity& made);

} // namespace db
