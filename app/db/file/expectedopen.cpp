#include "app/db/file/expectedopen.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

using SystemOpen = int (*)(const char*, int, int);

// SQLite's own call of the system's open(), which the watch below stands in front of.
SystemOpen g_systemOpen = nullptr;

struct Watch {
    QByteArray name; // as SQLite names the file
    HeldFile expected;
    bool refused = false;
};
thread_local Watch* g_watch = nullptr;

// The file the watch expects, opened again through the program's descriptor of it; -1 with errno ENOENT
// where there is none, or the system shows no descriptors as files (/proc).
int reopened(const HeldFile& file, int flags, int mode) {
    if (file.descriptor < 0) {
        errno = ENOENT;
        return -1;
    }
    // The descriptor's name is a link the system resolves to the file itself: it must be followed.
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(file.descriptor);
    return g_systemOpen(name.constData(), flags & ~(O_NOFOLLOW | O_CREAT | O_EXCL), mode);
}

int watchedOpen(const char* name, int flags, int mode) {
    if (!g_watch || g_watch->name != name)
        return g_systemOpen(name, flags, mode);
    int descriptor = reopened(g_watch->expected, flags, mode);
    if (descriptor >= 0 || errno != ENOENT)
        return descriptor;
    descriptor = g_systemOpen(name, flags, mode);
    struct stat status {};
    if (descriptor < 0 ||
        (::fstat(descriptor, &status) == 0 && FileIdentity::of(status) == g_watch->expected.identity))
        return descriptor;
    ::close(descriptor);
    g_watch->refused = true;
    errno = EACCES;
    return -1;
}

// SQLite's file system for files on disk, its call of open() watched; none where it cannot be.
sqlite3_vfs* watchedFiles() {
    sqlite3_vfs* const files = sqlite3_vfs_find("unix");
    if (!g_systemOpen && files && files->xGetSystemCall && files->xSetSystemCall) {
        const auto systemOpen = reinterpret_cast<SystemOpen>(files->xGetSystemCall(files, "open"));
        if (systemOpen && files->xSetSystemCall(
                              files, "open", reinterpret_cast<sqlite3_syscall_ptr>(watchedOpen)) == SQLITE_OK)
            g_systemOpen = systemOpen;
    }
    return g_systemOpen ? files : nullptr;
}

} // namespace

bool openedOnlyIfExpected(const QString& path, const HeldFile& expected,
                          const std::function<void()>& opening) {
    Watch watch{{}, expected};
    // SQLite opens the file by the full name it makes of the one given, links resolved (then saying so).
    if (sqlite3_vfs* const files = watchedFiles()) {
        watch.name.resize(files->mxPathname + 1);
        const int made = files->xFullPathname(files, QFile::encodeName(path).constData(),
                                              int(watch.name.size()), watch.name.data());
        if ((made & 0xff) == SQLITE_OK) {
            watch.name.truncate(qsizetype(std::strlen(watch.name.constData())));
            g_watch = &watch;
        }
    }
    const auto unwatched = qScopeGuard([] { g_watch = nullptr; });
    opening();
    return !watch.refused && fileIdentityAt(path) == expected.identity;
}

} // namespace db
