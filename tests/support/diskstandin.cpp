#include "tests/support/diskstandin.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool g_active = false;
bool g_hardLinks = true;
DiskStandIn::Kill g_kill = DiskStandIn::Kill::None;

} // namespace

DiskStandIn::DiskStandIn(bool hardLinks, Kill kill) {
    g_active = true;
    g_hardLinks = hardLinks;
    g_kill = kill;
}

DiskStandIn::~DiskStandIn() {
    g_active = false;
    g_kill = Kill::None;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) noexcept {
    if (g_active && (flags & RENAME_NOREPLACE) != 0) {
        errno = EINVAL;
        return -1;
    }
    return int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

extern "C" int link(const char* from, const char* to) noexcept {
    if (g_active && !g_hardLinks) {
        errno = EPERM;
        return -1;
    }
    const int linked = ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
    if (g_active && g_kill == DiskStandIn::Kill::AfterLink)
        ::raise(SIGKILL);
    return linked;
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (g_active && g_kill == DiskStandIn::Kill::BeforeRename && std::string_view(to).ends_with(".mdb"))
        ::raise(SIGKILL);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}
