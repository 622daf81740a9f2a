/*
 * Defines functions with the C library's names that read the file-scope state set by the guard
 * objects declared in the header. Each constructor sets that state and each destructor resets it.
 * Each function first decides whether to fail, kill the process or run a hook, then makes the raw
 * syscall. Calling the library function instead would land back in the same function. The state is
 * shared rather than held per object, so a second guard of the same class overwrites the first
 * one's settings, and either destructor clears them.
 */
#include "tests/support/diskstandin.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

bool g_active = false;
bool g_hardLinks = true;
bool g_exchanges = true;
DiskStandIn::Kill g_kill = DiskStandIn::Kill::None;
// The step to take, and at which call.
OtherProgramsStep::At g_stepAt = OtherProgramsStep::At::AfterRename;
std::function<void()> g_step;

// Takes the step, once, at the call at.
void stepAt(OtherProgramsStep::At at) {
    // std::exchange empties g_step before the call, so the step runs once even if it renames or
    // allocates itself.
    if (g_step && g_stepAt == at)
        std::exchange(g_step, nullptr)();
}
// Set anchored by AfterOpen, so the whole file name must match and a name that merely contains the
// pattern does not.
QRegularExpression g_openedName;
QString g_fullFolder;
QString g_notFull;
std::function<void(const QString&)> g_afterOpen;
bool g_afterEveryOpen = false;

} // namespace

DiskStandIn::DiskStandIn(bool hardLinks, Kill kill, bool exchanges) {
    g_active = true;
    g_hardLinks = hardLinks;
    g_exchanges = exchanges;
    g_kill = kill;
}

DiskStandIn::~DiskStandIn() {
    g_active = false;
    g_kill = Kill::None;
}

OtherProgramsStep::OtherProgramsStep(At at, std::function<void()> step) {
    g_stepAt = at;
    g_step = std::move(step);
}

OtherProgramsStep::~OtherProgramsStep() {
    g_step = nullptr;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) noexcept {
    // While active, RENAME_NOREPLACE is always refused, and RENAME_EXCHANGE is refused only when
    // exchanges was false.
    if (g_active && ((flags & RENAME_NOREPLACE) != 0 || ((flags & RENAME_EXCHANGE) != 0 && !g_exchanges))) {
        errno = EINVAL;
        return -1;
    }
    const int renamed = int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
    // The step runs only after a rename that succeeded.
    if (renamed == 0)
        stepAt(OtherProgramsStep::At::AfterRename);
    return renamed;
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
    if (g_active && !g_hardLinks) {
        errno = EPERM;
        return -1;
    }
    const int linked = int(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
    // The kill follows the link call whatever it returned, and SIGKILL cannot be caught, so the
    // process dies with the link in place.
    if (g_active && g_kill == DiskStandIn::Kill::AfterLink)
        ::raise(SIGKILL);
    return linked;
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    // Only a target whose name ends in .mdb triggers the kill, so x.mdb.tmp does not. The rename
    // itself goes through renameat2 with flags 0, which is a plain rename that may replace the
    // target.
    if (g_active && g_kill == DiskStandIn::Kill::BeforeRename && std::string_view(to).ends_with(".mdb"))
        ::raise(SIGKILL);
    return int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, 0));
}

AfterOpen::AfterOpen(const QRegularExpression& name, std::function<void(const QString&)> after,
                     bool everyTime) {
    g_openedName = QRegularExpression(QRegularExpression::anchoredPattern(name.pattern()));
    g_afterOpen = std::move(after);
    g_afterEveryOpen = everyTime;
}

AfterOpen::~AfterOpen() {
    g_afterOpen = nullptr;
}

extern "C" int openat(int folder, const char* path, int flags, ...) noexcept {
    mode_t mode = 0;
    // O_TMPFILE includes the O_DIRECTORY bit, so it is tested with ==, since a plain directory
    // open must not read a mode argument.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    const int opened = int(::syscall(SYS_openat, folder, path, flags, mode));
    if (opened >= 0 && g_afterOpen) {
        // Only the file's own name is matched, not its folder.
        const QString name = QFileInfo(QFile::decodeName(path)).fileName();
        if (g_openedName.match(name).hasMatch())
            g_afterEveryOpen ? g_afterOpen(name) : std::exchange(g_afterOpen, nullptr)(name);
    }
    return opened;
}

extern "C" int fallocate(int file, int mode, off_t offset, off_t length) noexcept {
    stepAt(OtherProgramsStep::At::BeforeAllocate);
    return int(::syscall(SYS_fallocate, file, mode, offset, length));
}

// Both paths are made absolute so that they compare equal to the paths write() resolves.
FullFolder::FullFolder(const QString& folder, const QString& except) {
    g_notFull = QFileInfo(except).absoluteFilePath();
    g_fullFolder = QFileInfo(folder).absoluteFilePath();
}

FullFolder::~FullFolder() {
    g_fullFolder.clear();
}

extern "C" ssize_t write(int file, const void* data, size_t size) noexcept {
    if (!g_fullFolder.isEmpty()) {
        // Resolves the descriptor to its file through the /proc/self/fd symlink. Comparing
        // absolutePath to the folder fails only files directly in it, not files in its subfolders.
        const QFileInfo written(QFile::decodeName(QByteArray("/proc/self/fd/") + QByteArray::number(file)));
        const QFileInfo target(written.symLinkTarget());
        if (target.absolutePath() == g_fullFolder && target.absoluteFilePath() != g_notFull) {
            errno = ENOSPC;
            return -1;
        }
    }
    return ::syscall(SYS_write, file, data, size);
}
