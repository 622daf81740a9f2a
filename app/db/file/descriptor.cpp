#include "app/db/file/descriptor.h"

#include "app/db/statements/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

qsizetype readInto(QByteArray& buffer, const Descriptor& file, const QString& path) {
    qsizetype filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(file.get(), buffer.data() + filled, size_t(buffer.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw DbError(fileReadFailure(path, errno));
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

void writeAll(const Descriptor& to, const char* data, qsizetype size, const QString& folder) {
    for (qsizetype written = 0; written < size;) {
        const ssize_t step = ::write(to.get(), data + written, size_t(size - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
        written += step;
    }
}

void syncToDisk(const Descriptor& file, const QString& folder) {
    if (::fsync(file.get()) != 0)
        throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
}

void copyInto(const Descriptor& from, const QString& source, const Descriptor& to, const QString& folder) {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qsizetype got; (got = readInto(buffer, from, source)) > 0;)
        writeAll(to, buffer.constData(), got, folder);
    syncToDisk(to, folder);
}

Descriptor openToRead(const QString& path) {
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file.isOpen() && ::fstat(file.get(), &status) == 0 && !S_ISREG(status.st_mode))
        throw DbError(
            S_ISDIR(status.st_mode)
                ? fileReadFailure(path, EISDIR)
                : tr("无法读取 %1：这不是普通文件，请另选文件。").arg(QDir::toNativeSeparators(path)));
    return file;
}

} // namespace db
