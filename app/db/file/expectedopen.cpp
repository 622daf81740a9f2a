#include "app/db/file/expectedopen.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

using SystemOpen = int (*)(const char*, int, int);

// SQLite's own call of the system's open(), which the watch below stands in front of.
SystemOpen g_systemOpen = nullptr;

// A watch for as long as an opening lasts, over the one it is nested in.
struct Watch {
    QByteArray name; // as SQLite names the file
    ExpectedFile expected;
    Watch* outer = nullptr;
    bool refused = false;
};
thread_local Watch* g_watch = nullptr;

// The watch whose name SQLite opens; none when no watch is active or SQLite opens another name while one is.
// SQLite opens the file by the full name it makes of the one it is handed, the watched name, unless a folder
// on the way, or the name itself, was made a link meanwhile: any other name is then another file's.
Watch* watchOn(const char* name) {
    for (Watch* watch = g_watch; watch; watch = watch->outer)
        if (watch->name == name)
            return watch;
    return nullptr;
}

// Refuses the opening the watch is on, unopened.
int refuse(Watch* watch) {
    watch->refused = true;
    errno = EACCES;
    return -1;
}

int watchedOpen(const char* name, int flags, int mode) {
    if (!g_watch)
        return g_systemOpen(name, flags, mode);
    Watch* const watch = watchOn(name);
    if (!watch)
        return refuse(g_watch);
    int descriptor = watch->expected.reopen(flags);
    if (descriptor >= 0 || (errno != ENOENT && errno != ESTALE))
        return descriptor;
    if (errno == ESTALE)
        return refuse(watch);
    descriptor = g_systemOpen(name, flags, mode);
    struct stat status {};
    if (descriptor < 0 ||
        (::fstat(descriptor, &status) == 0 && FileIdentity::of(status) == watch->expected.identity))
        return descriptor;
    ::close(descriptor);
    return refuse(watch);
}

// Installs the watch on SQLite's call of open() in its file system for files on disk, once; false where it
// cannot be installed: only a file system of version 3 or later has the calls that replace a system call,
// which SQLite's header says may change between its releases. Unwatched, the file at the name is only
// compared with the expected one once SQLite has opened it.
bool installOpenWatch() {
    sqlite3_vfs* const files = sqlite3_vfs_find("unix");
    if (!g_systemOpen && files && files->iVersion >= 3 && files->xGetSystemCall && files->xSetSystemCall) {
        const auto systemOpen = reinterpret_cast<SystemOpen>(files->xGetSystemCall(files, "open"));
        if (systemOpen && files->xSetSystemCall(
                              files, "open", reinterpret_cast<sqlite3_syscall_ptr>(watchedOpen)) == SQLITE_OK)
            g_systemOpen = systemOpen;
    }
    return g_systemOpen != nullptr;
}

} // namespace

bool openedOnlyIfExpected(const QString& path, const ExpectedFile& expected,
                          const std::function<void()>& opening) {
    Watch watch{QFile::encodeName(path), expected, g_watch};
    if (installOpenWatch())
        g_watch = &watch;
    const auto unwatched = qScopeGuard([&watch] { g_watch = watch.outer; });
    opening();
    return !watch.refused && identityAt(path, Links::Follow) == expected.identity;
}

} // namespace db
