#include "app/db/copies/descriptor.h"

#include "app/db/statements/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
// Reads from file until buffer is full or the file ends; returns how much it read. The error names path.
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

// Writes the size bytes at data to the file to; a failure is said as a write to folder.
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

// Puts what was written to the file onto the disk; a failure is said as a write to folder.
void syncToDisk(const Descriptor& file, const QString& folder) {
    if (::fsync(file.get()) != 0)
        throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
}

// Copies what is left to read of from into to, onto the disk; the errors name source for a read and
// folder for a write.
void copyInto(const Descriptor& from, const QString& source, const Descriptor& to, const QString& folder) {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qsizetype got; (got = readInto(buffer, from, source)) > 0;)
        writeAll(to, buffer.constData(), got, folder);
    syncToDisk(to, folder);
}

// The file at path opened to be read; not open when it cannot be opened, errno saying why. A folder, a
// device or a pipe is refused: read, it would fail, never end or wait for a writer.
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
