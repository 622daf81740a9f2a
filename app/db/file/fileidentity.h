#pragma once

#include <QString>
#include <fcntl.h>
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

// The file an opening must reach: what it is, and, where the program has that very file open (its lock, a
// file it made), a descriptor through which it is opened again, whatever lies at its name meanwhile.
struct ExpectedFile {
    ExpectedFile(FileIdentity identity, int descriptor = -1) : identity(identity), descriptor(descriptor) {}
    FileIdentity identity;
    int descriptor;

    // Opens the file again through the descriptor with flags (a file to create is none), never by a name of
    // its own: -1 with errno ENOENT when there is no descriptor, or the system shows none as a file (/proc),
    // and ESTALE when the descriptor's number now holds another file.
    int reopen(int flags) const;
};

// Whether a symbolic link at a name is followed to what it leads to, or is itself what lies there.
enum class Links { Follow, Keep };

// The status of what lies at name, a path or a name in the folder open at folder; none, errno saying why,
// when nothing does or it cannot be looked at.
std::optional<struct stat> statusAt(const QString& name, Links links, int folder = AT_FDCWD);
// The file that lies at name, as statusAt finds it.
std::optional<FileIdentity> identityAt(const QString& name, Links links, int folder = AT_FDCWD);

} // namespace db
