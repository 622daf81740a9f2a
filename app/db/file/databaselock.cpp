#include "app/db/file/databaselock.h"

#include "app/db/file/fileerrors.h"
#include "app/db/file/filekind.h"
#include "app/db/statements/dberror.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {
namespace {

// Past the largest file SQLite can write (2^48 bytes) and the bytes it locks itself (at 1 GiB): the lock
// never stands in the way of the program's own reads and writes, even where a network folder makes byte
// locks mandatory.
constexpr off_t lockedByte = off_t(1) << 62;

// Why the file at path cannot be locked, said for the clerk, the system's own words following in brackets.
DbError failure(const QString& path, int error) {
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return DbError(missingFileReason(path));
    case EACCES:
    case EPERM:
        return DbError(
            tr("没有读取该文件的权限，请让管理员检查该文件及其文件夹的访问权限（%1）").arg(system));
    case ENOLCK:
    case EINVAL:
    case EOPNOTSUPP:
        return DbError(tr("该文件所在的磁盘或网络文件夹不支持文件锁定，请把程序和数据库放到本机磁盘上（%1）")
                           .arg(system));
    default:
        return DbError(tr("无法打开或锁定该文件，请检查磁盘或网络后再试（%1）").arg(system));
    }
}

// Takes the lock of that type on the locked byte of the file descriptor has open; false, errno saying why,
// when it cannot.
bool lockByte(int descriptor, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = lockedByte;
    range.l_len = 1;
    return ::fcntl(descriptor, F_OFD_SETLK, &range) == 0;
}

} // namespace

DatabaseLock::DatabaseLock(const QString& path, Purpose purpose) : m_purpose(purpose) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        throw failure(path, errno);
    // A folder, pipe or device of that name is no database, and is not opened at all.
    if (!S_ISREG(status.st_mode))
        throw DbError(notRegularFileReason());
    bool writable = purpose == Purpose::Using;
    int descriptor = -1;
    if (writable) {
        descriptor = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        writable = descriptor >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS);
    }
    if (!writable)
        descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        throw failure(path, errno);
    // An exclusive lock wants a descriptor open for writing.
    if (!lockByte(descriptor, writable ? F_WRLCK : F_RDLCK)) {
        const int error = errno;
        ::close(descriptor);
        if (error == EAGAIN || error == EACCES)
            return; // another program holds it
        throw failure(path, error);
    }
    ::fstat(descriptor, &status); // the file opened, should another have taken the name meanwhile
    m_descriptor = descriptor;
    m_exclusive = writable;
    m_file = FileIdentity::of(status);
}

DatabaseLock::DatabaseLock(DatabaseLock&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_exclusive(other.m_exclusive),
      m_purpose(other.m_purpose), m_file(other.m_file) {}

DatabaseLock& DatabaseLock::operator=(DatabaseLock&& other) noexcept {
    if (this != &other) {
        release();
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_exclusive = other.m_exclusive;
        m_purpose = other.m_purpose;
        m_file = other.m_file;
    }
    return *this;
}

DatabaseLock::~DatabaseLock() {
    release();
}

void DatabaseLock::release() {
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
}

bool DatabaseLock::isOn(const QString& path) const {
    return isHeld() && fileIdentityAt(path) == m_file;
}

DatabaseLock::Taking DatabaseLock::takeForUse(const QString& path) {
    // The descriptor's name is a link the system resolves to the file itself.
    const QByteArray held = "/proc/self/fd/" + QByteArray::number(m_descriptor);
    const int descriptor = ::open(held.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0 && errno != ENOENT) {
        if (errno != EACCES && errno != EPERM && errno != EROFS)
            throw failure(path, errno);
        m_purpose = Purpose::Using; // the file may only be read: the shared lock is the one to hold
        return Taking::Taken;
    }
    const FileIdentity judged = m_file;
    // Two locks of one process on one file stand in each other's way, as two programs' do: the one held
    // for judging goes first.
    release();
    if (descriptor < 0) {
        DatabaseLock taken(path, Purpose::Using);
        if (taken.isHeld() && taken.m_file != judged)
            return Taking::Replaced;
        *this = std::move(taken);
        return isHeld() ? Taking::Taken : Taking::HeldByAnother;
    }
    if (!lockByte(descriptor, F_WRLCK)) {
        const int error = errno;
        ::close(descriptor);
        if (error == EAGAIN || error == EACCES)
            return Taking::HeldByAnother;
        throw failure(path, error);
    }
    m_descriptor = descriptor;
    m_exclusive = true;
    m_purpose = Purpose::Using;
    m_file = judged;
    return Taking::Taken;
}

DatabaseLock& DatabaseLock::programLock() {
    // Never destroyed: released by the kernel as the process ends, not before its connection closes.
    static auto* lock = new DatabaseLock;
    return *lock;
}

bool DatabaseLock::acquire(const QString& databasePath, Purpose purpose) {
    DatabaseLock& lock = programLock();
    const bool on = lock.isOn(databasePath);
    if (on && (lock.m_purpose == purpose || lock.m_purpose == Purpose::Using))
        return true;
    if (on && purpose == Purpose::Using) {
        const Taking taking = lock.takeForUse(databasePath);
        if (taking == Taking::Replaced)
            throw FileReplaced();
        return taking == Taking::Taken;
    }
    if (lock.m_purpose == Purpose::Judging)
        lock.release(); // it would stand in the way of a lock of this process on the same file
    DatabaseLock taken(databasePath, purpose);
    if (!taken.isHeld())
        return false;
    lock = std::move(taken);
    return true;
}

std::optional<HeldFile> DatabaseLock::lockedFile() {
    if (!programLock().isHeld())
        return std::nullopt;
    return programLock().file();
}

bool DatabaseLock::heldAloneOn(const QString& path) {
    return programLock().isOn(path) && programLock().m_exclusive;
}

} // namespace db
