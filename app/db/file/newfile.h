#pragma once

#include "app/db/file/descriptor.h"
#include "app/db/file/fileidentity.h"

#include <QString>
#include <fcntl.h>
#include <functional>
#include <optional>

namespace db {

// The files the program makes beside a database or a chosen name: made new, given their name only where no
// file holds it, and removed only while the name still leads to the file made. Each name is a path, or a
// name in the folder open at folder.

// Six letters or digits drawn at random: what tells a file the program makes from others of like names.
inline constexpr int randomStemLength = 6;
QString randomStem();

// A file the program made, held open: what it is, and its name.
struct MadeFile {
    Descriptor file;
    FileIdentity identity;
    QString name;
};

// Makes the new, empty file name as SQLite makes a database file (read and write for its owner, read for the
// others, less what the process's umask takes away) and holds it open; none, errno saying why, when a file
// holds the name (EEXIST) or the folder refuses it.
std::optional<MadeFile> createFile(const QString& name, int folder = AT_FDCWD);

// How renameWithoutReplacing gives a name on a disk that cannot rename without replacing: a second link of
// the file, or, where the disk cannot make one either, a rename over an empty file made at the name first.
enum class NameTaking { Link, OverEmptyFile };

// Gives the file from the name to unless a file holds it: renameat2 without replacing; on a disk that cannot
// (some network folders), a second name that from then gives up (link); on one that can do neither, a rename
// over the empty file made at to with O_EXCL first, which only a file another program put in its place in
// that instant would lose. before is called with the way taken before it makes a name. 0 once done; else the
// error number: EEXIST when a file holds to, or the folder's refusal.
int renameWithoutReplacing(const QString& from, const QString& to, int folder = AT_FDCWD,
                           const std::function<void(NameTaking)>& before = {});

// Exchanges the names of two files in one step; 0 once done, else the error number: EOPNOTSUPP on a disk
// that cannot.
int exchangeNames(const QString& first, const QString& second, int folder = AT_FDCWD);

// Removes name while it still names the file made, and nothing another program put there meanwhile; false
// when the file made is still there.
bool removeIfStill(const QString& name, const FileIdentity& made, int folder = AT_FDCWD);

// The folder at path, held open to work in (openat, renameat …) whatever its name leads to later; not open,
// errno saying why, when it cannot be.
Descriptor openFolder(const QString& path);
// Why the folder open at folder (or at path) refuses a new file, or the renaming or removal of one, as an
// error number; 0 when it takes them. access() lets the superuser through a folder made unchangeable (chattr
// +i) or append-only (chattr +a), which refuse them all the same: the folder's attributes are read too, where
// its disk has them.
int folderRefusal(int folder);
int folderRefusal(const QString& path);

} // namespace db
