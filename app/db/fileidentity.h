#pragma once

#include <sys/types.h>

namespace db {

// A file as the system knows it, whatever names lead to it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

} // namespace db
