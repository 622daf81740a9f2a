/*
 * Wraps the descriptor calls the database layer uses, each raising DbError that names the path or
 * returning errno rather than failing silently. readInto and writeAll loop over partial transfers
 * and retry on EINTR, and copyInto chains them through a 1 MiB buffer before syncing.
 * openRegularFile checks the file type twice, by name and then by what was opened. lockBytes and
 * bytesFree share lockCommand, which fills a SEEK_SET range for an open file description lock.
 * SqliteFileLock takes its range on construction and releases it on destruction.
 */
#include "app/db/file/descriptor.h"

#include "app/db/statements/dberror.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

// A short read only means end of file when it returns 0. For example, with a 1 MiB buffer and a
// 1.5 MiB file, the first call fills 1 MiB, the next returns 0.5 MiB, and the one after returns 0.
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

void writeAll(int to, const char* data, qsizetype size, const QString& path, WritePlace place) {
    for (qsizetype written = 0; written < size;) {
        // A write may take fewer bytes than asked. For example, after 300 of 1000 bytes, the loop
        // resumes at data + 300.
        const ssize_t step = ::write(to, data + written, size_t(size - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            throw DbError(fileWriteFailure(path, errno, place));
        written += step;
    }
}

void syncToDisk(int file, const QString& path, WritePlace place) {
    if (::fsync(file) != 0)
        throw DbError(fileWriteFailure(path, errno, place));
}

void copyInto(const Descriptor& from, const QString& source, const Descriptor& to, const QString& folder) {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qsizetype got; (got = readInto(buffer, from, source)) > 0;)
        writeAll(to.get(), buffer.constData(), got, folder);
    // The sync follows the last write, so a disk failure is raised before the caller relies on the
    // copy.
    syncToDisk(to.get(), folder);
}

OpenedFile openRegularFile(const QString& name, Links links, int folder) {
    const QByteArray path = QFile::encodeName(name);
    // Told by the name first, and again by what was opened, whatever lies at the name by then.
    const auto notRegular = [](const struct stat& status) {
        return S_ISDIR(status.st_mode) ? EISDIR : S_ISLNK(status.st_mode) ? ELOOP : ENODEV;
    };
    // Checking by name first turns away folders, pipes and devices unopened. The check after
    // openat catches whatever was put at the name in between.
    const std::optional<struct stat> found = statusAt(name, links, folder);
    if (!found)
        return {Descriptor(), errno};
    if (!S_ISREG(found->st_mode))
        return {Descriptor(), notRegular(*found)};
    const int noFollow = links == Links::Keep ? O_NOFOLLOW : 0;
    OpenedFile opened{Descriptor(
        ::openat(folder, path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | noFollow))};
    if (!opened.file.isOpen() || ::fstat(opened.file.get(), &opened.status) != 0)
        return {Descriptor(), errno};
    if (!S_ISREG(opened.status.st_mode))
        return {Descriptor(), notRegular(opened.status)};
    return opened;
}

namespace {

// Asks command (F_OFD_SETLK, F_OFD_GETLK) of the lock of type on those bytes of file, range taking the
// answer.
bool lockCommand(int file, int command, short type, off_t start, off_t length, struct flock& range) {
    range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    return ::fcntl(file, command, &range) == 0;
}

} // namespace

bool lockBytes(int file, short type, off_t start, off_t length) {
    struct flock range {};
    return lockCommand(file, F_OFD_SETLK, type, start, length, range);
}

bool bytesFree(int file, short type, off_t start, off_t length) {
    struct flock range {};
    // F_OFD_GETLK reports F_UNLCK when nothing conflicts. A failing fcntl also gives false.
    return lockCommand(file, F_OFD_GETLK, type, start, length, range) && range.l_type == F_UNLCK;
}

bool refusesChanges(int file) {
    int attributes = 0;
    return ::ioctl(file, FS_IOC_GETFLAGS, &attributes) == 0 &&
           (attributes & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

namespace {

// The bytes SQLite locks, a gigabyte into the file: its pending byte, its reserved byte, and its readers'.
constexpr off_t pendingByte = 0x40000000;
constexpr off_t lockedBytes = 2 + 510;

} // namespace

SqliteFileLock::SqliteFileLock(int file, short type) : m_file(file) {
    if (!lockBytes(m_file, type, pendingByte, lockedBytes))
        m_error = errno;
}

SqliteFileLock::~SqliteFileLock() {
    if (isHeld())
        lockBytes(m_file, F_UNLCK, pendingByte, lockedBytes);
}

} // namespace db
