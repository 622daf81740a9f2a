#include "app/db/file/expectedopen.h"

#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

using SystemOpen = int (*)(const char*, int, int);

// SQLite's own call of the system's open(), which the watch below stands in front of.
SystemOpen g_systemOpen = nullptr;

struct Watch {
    const char* name;
    FileIdentity expected;
    bool refused = false;
};
Watch* g_watch = nullptr;

int watchedOpen(const char* name, int flags, int mode) {
    const int descriptor = g_systemOpen(name, flags, mode);
    if (descriptor < 0 || !g_watch || std::strcmp(name, g_watch->name) != 0)
        return descriptor;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && FileIdentity::of(status) == g_watch->expected)
        return descriptor;
    ::close(descriptor);
    g_watch->refused = true;
    errno = EACCES;
    return -1;
}

// SQLite's file system for files on disk: its calls of the system are its to replace, one by one.
sqlite3_vfs* unixFiles() {
    sqlite3_vfs* const files = sqlite3_vfs_find("unix");
    if (!g_systemOpen && files && files->xGetSystemCall && files->xSetSystemCall) {
        const auto systemOpen = reinterpret_cast<SystemOpen>(files->xGetSystemCall(files, "open"));
        if (systemOpen && files->xSetSystemCall(
                              files, "open", reinterpret_cast<sqlite3_syscall_ptr>(watchedOpen)) == SQLITE_OK)
            g_systemOpen = systemOpen;
    }
    return files;
}

} // namespace

bool openedOnlyIfExpected(const QByteArray& name, const FileIdentity& expected,
                          const std::function<void()>& opening) {
    sqlite3_vfs* const files = unixFiles();
    QByteArray fullName(files ? files->mxPathname + 1 : 0, '\0');
    if (!g_systemOpen ||
        files->xFullPathname(files, name.constData(), int(fullName.size()), fullName.data()) != SQLITE_OK) {
        opening();
        return true;
    }
    Watch watch{fullName.constData(), expected};
    g_watch = &watch;
    try {
        opening();
    } catch (...) {
        g_watch = nullptr;
        throw;
    }
    g_watch = nullptr;
    return !watch.refused;
}

} // namespace db
