#pragma once

#include <QRegularExpression>
#include <QString>
#include <functional>

// A disk that cannot rename a file without replacing one (a FAT disk, some network folders), nor, unless
// hardLinks, give a file a second name, nor, unless exchanges, exchange two files' names, for the object's
// lifetime: renameat2 with RENAME_NOREPLACE or RENAME_EXCHANGE fails with EINVAL and linkat with EPERM, as
// such a disk makes them fail. With a kill, the process is killed at that step instead: as it gives a file a
// second name (the link made), or as it renames a file onto a name ending in .mdb, as the copies the program
// keeps are named (before the rename). The test executable's own definitions of renameat2, linkat, renameat,
// openat, fallocate and write stand in for the C library's, for every library it links; outside such an
// object and those below they call on to the system.
class DiskStandIn {
public:
    enum class Kill { None, AfterLink, BeforeRename };
    DiskStandIn(bool hardLinks, Kill kill = Kill::None, bool exchanges = true);
    ~DiskStandIn();
    DiskStandIn(const DiskStandIn&) = delete;
    DiskStandIn& operator=(const DiskStandIn&) = delete;
};

// Another program's step, taken once while the object lives, at the program's next call of that kind: right
// after a name renameat2 gives (with or without replacing, or exchanged), or right before the program makes
// room in a file it writes (fallocate).
class OtherProgramsStep {
public:
    enum class At { AfterRename, BeforeAllocate };
    OtherProgramsStep(At at, std::function<void()> step);
    ~OtherProgramsStep();
    OtherProgramsStep(const OtherProgramsStep&) = delete;
    OtherProgramsStep& operator=(const OtherProgramsStep&) = delete;
};

// Another program's step, after, taken right after the program next opens (openat) a file whose own name
// matches name while the object lives, or, everyTime, after each such opening; after is given that name.
class AfterOpen {
public:
    AfterOpen(const QRegularExpression& name, std::function<void(const QString& opened)> after,
              bool everyTime = false);
    ~AfterOpen();
    AfterOpen(const AfterOpen&) = delete;
    AfterOpen& operator=(const AfterOpen&) = delete;
};

// For the object's lifetime, the disk of the files in folder but except is full: write() to them fails with
// ENOSPC, as writing past a full disk does.
class FullFolder {
public:
    FullFolder(const QString& folder, const QString& except);
    ~FullFolder();
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;
};
