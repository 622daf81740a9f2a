#pragma once

#include <QString>
#include <optional>
#include <sys/stat.h>

namespace db {

// A file as the system knows it, whatever names lead to it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;

    static FileIdentity of(const struct stat& status) { return {status.st_dev, status.st_ino}; }
};

// A file the program expects to open: what it is, and, where the program holds it open (its lock), a
// descriptor through which that very file is opened again, whatever lies at its name meanwhile.
struct HeldFile {
    HeldFile(FileIdentity identity, int descriptor = -1) : identity(identity), descriptor(descriptor) {}
    FileIdentity identity;
    int descriptor;

    // Opens the held file again with flags (a file to create is none), never through a name of its own: -1
    // with errno ENOENT when it is not held, or the system shows no descriptors as files (/proc).
    int reopen(int flags) const;
};

// The file path leads to now, links followed; none when it leads to none.
std::optional<FileIdentity> fileIdentityAt(const QString& path);

// path as the system resolves it: absolute, the folders on its way resolved (links, "." and ".."), its own
// name kept, so that a link to the file stays a link. Qt cleans ".." by the text, which past a linked folder
// names another file than the system opens. Made absolute only, when its folder leads nowhere.
QString systemPath(const QString& path);

} // namespace db
