#pragma once

// A disk that can neither rename a file without replacing one nor give a file a second name (a FAT disk,
// some network folders), for the object's lifetime: renameat2 with RENAME_NOREPLACE fails with EINVAL and
// link with EPERM, as such a disk makes them fail. With a kill, the process is killed at that step instead:
// as it gives a file a second name (the link made), or as it renames a file onto a name ending in .mdb, as
// the copies the program keeps are named (before the rename). The test
// executable's own definitions of renameat2, link and rename stand in for the C library's, for every
// library it links; outside such an object they call on to the system.
class DiskStandIn {
public:
    enum class Kill { None, AfterLink, BeforeRename };
    DiskStandIn(bool hardLinks, Kill kill = Kill::None);
    ~DiskStandIn();
    DiskStandIn(const DiskStandIn&) = delete;
    DiskStandIn& operator=(const DiskStandIn&) = delete;
};
