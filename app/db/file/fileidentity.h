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

// The file path leads to now, links followed; none when it leads to none.
std::optional<FileIdentity> fileIdentityAt(const QString& path);

} // namespace db
