#include "app/db/file/fileidentity.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>

namespace db {

int ExpectedFile::reopen(int flags) const {
    if (descriptor < 0) {
        errno = ENOENT;
        return -1;
    }
    // The descriptor's name is a link the system resolves to the file itself: it must be followed.
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(descriptor);
    return ::open(name.constData(), flags & ~(O_NOFOLLOW | O_CREAT | O_EXCL));
}

std::optional<FileIdentity> fileIdentityAt(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity::of(status);
}

std::optional<FileIdentity> fileNamed(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity::of(status);
}

} // namespace db
