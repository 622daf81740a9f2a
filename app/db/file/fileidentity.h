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

// The file an opening must reach: what it is, and, where the program has that very file open (its lock), a
// descriptor through which it is opened again, whatever lies at its name meanwhile.
struct ExpectedFile {
    ExpectedFile(FileIdentity identity, int descriptor = -1) : identity(identity), descriptor(descriptor) {}
    FileIdentity identity;
    int descriptor;

    // Opens the file again through the descriptor with flags (a file to create is none), never by a name of
    // its own: -1 with errno ENOENT when there is no descriptor, or the system shows none as a file (/proc).
    int reopen(int flags) const;
};

// The file path leads to now, links followed; none when it leads to none.
std::optional<FileIdentity> fileIdentityAt(const QString& path);
// What lies at the name path itself, a link not followed; none when nothing is.
std::optional<FileIdentity> fileNamed(const QString& path);

} // namespace db
