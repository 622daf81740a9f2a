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
};

// The file path leads to now, links followed; none when it leads to none.
std::optional<FileIdentity> fileIdentityAt(const QString& path);

} // namespace db
