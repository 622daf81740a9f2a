#pragma once

#include <QString>
#include <functional>

// A disk that cannot rename a file without replacing one (a FAT disk, some network folders), nor, unless
// hardLinks, give a file a second name, nor, unless exchanges, exchange two files' names, for the object's
// lifetime: renameat2 with RENAME_NOREPLACE or RENAME_EXCHANGE fails with EINVAL and linkat with EPERM, as
// such a disk makes them fail. With a kill, the process is killed at that step instead: as it gives a file a
// second name (the link made), or as it renames a file onto a name ending in .mdb, as the copies the program
// keeps are named (before the rename). The test executable's own definitions of renameat2, linkat and
// renameat stand in for the C library's, for every library it links; outside such an object they call on to
// the system.
class DiskStandIn {
public:
    enum class Kill { None, AfterLink, BeforeRename };
    DiskStandIn(bool hardLinks, Kill kill = Kill::None, bool exchanges = true);
    ~DiskStandIn();
    DiskStandIn(const DiskStandIn&) = delete;
    DiskStandIn& operator=(const DiskStandIn&) = delete;
};

// Another program's step, after, taken right after the next name renameat2 gives (with or without replacing,
// or exchanged) while the object lives.
class AfterRename {
public:
    explicit AfterRename(std::function<void()> after);
    ~AfterRename();
    AfterRename(const AfterRename&) = delete;
    AfterRename& operator=(const AfterRename&) = delete;
};

// Another program's step, after, taken right after the program next opens (openat) a file whose own name is
// name while the object lives.
class AfterOpen {
public:
    AfterOpen(const QString& name, std::function<void()> after);
    ~AfterOpen();
    AfterOpen(const AfterOpen&) = delete;
    AfterOpen& operator=(const AfterOpen&) = delete;
};
