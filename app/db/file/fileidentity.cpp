/*
 * Tells files apart by device and inode, and reaches an expected file again through a descriptor
 * the program holds rather than by whatever name now lies at its path.
 */
#include "app/db/file/fileidentity.h"

#include <QFile>
#include <cerrno>
#include <unistd.h>

namespace db {

int ExpectedFile::reopen(int flags) const {
    if (descriptor < 0) {
        errno = ENOENT;
        return -1;
    }
    // The descriptor's name is a link the system resolves to the file itself: it must be followed.
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(descriptor);
    // O_NOFOLLOW would refuse the /proc link itself, and O_CREAT or O_EXCL would ask for a new
    // file, so they are stripped; the caller's other flags pass through.
    const int opened = ::open(name.constData(), flags & ~(O_NOFOLLOW | O_CREAT | O_EXCL));
    struct stat status {};
    // A failed open returns -1 with open's own errno; a failed fstat, like a different device and
    // inode pair, closes the new descriptor and reports ESTALE.
    if (opened < 0 || (::fstat(opened, &status) == 0 && FileIdentity::of(status) == identity))
        return opened;
    ::close(opened);
    errno = ESTALE;
    return -1;
}

std::optional<struct stat> statusAt(const QString& name, Links links, int folder) {
    struct stat status {};
    // Links::Keep looks at a symbolic link itself; on failure errno stays as fstatat set it, for
    // the caller to read.
    if (::fstatat(folder, QFile::encodeName(name).constData(), &status,
                  links == Links::Keep ? AT_SYMLINK_NOFOLLOW : 0) != 0)
        return std::nullopt;
    return status;
}

std::optional<FileIdentity> identityAt(const QString& name, Links links, int folder) {
    const std::optional<struct stat> status = statusAt(name, links, folder);
    return status ? std::optional(FileIdentity::of(*status)) : std::nullopt;
}

} // namespace db
