#include "app/db/file/fileidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>

namespace db {

int HeldFile::reopen(int flags) const {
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

QString systemPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
    char* const resolved = ::realpath(QFile::encodeName(folder).constData(), nullptr);
    if (!resolved)
        return QFileInfo(path).absoluteFilePath();
    const QString found = QFile::decodeName(resolved);
    std::free(resolved);
    return QDir(found).filePath(path.mid(slash + 1));
}

} // namespace db
