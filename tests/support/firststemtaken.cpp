/*
 * Defines fstatat under the C library's name. While active, the first lookup of a name matching
 * the pattern clears the flag and then creates each suffixed file beside that path. It then makes
 * the real stat syscall, so the caller sees the files already there.
 */
#include "tests/support/firststemtaken.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool g_active = false;

} // namespace

FirstStemTaken::FirstStemTaken() {
    g_active = true;
}

FirstStemTaken::~FirstStemTaken() {
    g_active = false;
}

QStringList FirstStemTaken::suffixes() {
    return {QStringLiteral("-journal"), QStringLiteral(".恢复前-wal")};
}

extern "C" int fstatat(int folder, const char* path, struct stat* status, int flags) noexcept {
    // Static, so the pattern is built once and reused by every call.
    static const QRegularExpression copy(QStringLiteral("^data_link\\.mdb\\.恢复中\\.[A-Za-z0-9]{6}$"));
    if (g_active && copy.match(QFileInfo(QFile::decodeName(path)).fileName()).hasMatch()) {
        // Cleared before the files are made, so the hook fires only once even if making them leads
        // back here.
        g_active = false;
        for (const QString& suffix : FirstStemTaken::suffixes()) {
            // Each file is created relative to the caller's folder descriptor, and O_EXCL leaves
            // any file that already exists untouched.
            const int made = ::openat(folder, QFile::encodeName(QFile::decodeName(path) + suffix).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (made >= 0)
                ::close(made);
        }
    }
    return int(::syscall(SYS_newfstatat, folder, path, status, flags));
}
