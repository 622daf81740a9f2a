#include "app/db/databaselock.h"

#include "app/db/dberror.h"
#include "app/db/filekind.h"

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

QString tr(const char* text) {
    return QCoreApplication::translate("db", text);
}

// Why the file cannot be locked, said for the clerk, the system's own words following in brackets.
DbError failure(int error) {
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return DbError(tr("文件不存在"));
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

} // namespace

DatabaseLock::DatabaseLock(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        throw failure(errno);
    // A folder, pipe or device of that name is no database, and is not opened at all.
    if (!S_ISREG(status.st_mode))
        throw DbError(notRegularFileReason());
    bool writable = true;
    int descriptor = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writable = false;
        descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }
    if (descriptor < 0)
        throw failure(errno);
    // An exclusive lock wants a descriptor open for writing.
    struct flock range {};
    range.l_type = writable ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = lockedByte;
    range.l_len = 1;
    if (::fcntl(descriptor, F_OFD_SETLK, &range) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EAGAIN || error == EACCES)
            return; // another program holds it
        throw failure(error);
    }
    ::fstat(descriptor, &status); // the file opened, should another have taken the name meanwhile
    m_descriptor = descriptor;
    m_exclusive = writable;
    m_file = {status.st_dev, status.st_ino};
}

DatabaseLock::DatabaseLock(DatabaseLock&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_exclusive(other.m_exclusive),
      m_file(other.m_file) {}

DatabaseLock& DatabaseLock::operator=(DatabaseLock&& other) noexcept {
    if (this != &other) {
        release();
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_exclusive = other.m_exclusive;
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
    struct stat status {};
    return isHeld() && ::stat(QFile::encodeName(path).constData(), &status) == 0 &&
           FileIdentity{status.st_dev, status.st_ino} == m_file;
}

DatabaseLock& DatabaseLock::programLock() {
    // Never destroyed: released by the kernel as the process ends, not before its connection closes.
    static auto* lock = new DatabaseLock;
    return *lock;
}

bool DatabaseLock::acquire(const QString& databasePath) {
    DatabaseLock& lock = programLock();
    if (lock.isOn(databasePath))
        return true;
    DatabaseLock taken(databasePath);
    if (!taken.isHeld())
        return false;
    lock = std::move(taken);
    return true;
}

std::optional<FileIdentity> DatabaseLock::lockedFile() {
    if (!programLock().isHeld())
        return std::nullopt;
    return programLock().m_file;
}

bool DatabaseLock::heldAloneOn(const QString& path) {
    return programLock().isOn(path) && programLock().m_exclusive;
}

} // namespace db
