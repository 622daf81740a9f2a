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

// How the lock's descriptors open the file.
constexpr int openFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Whether an error opening a file to write says the file may only be read.
bool refusesWriting(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Takes the lock of that type on the locked byte of the file descriptor has open; false, the descriptor
// closed, when another program holds it. Raises failure for path, the descriptor closed, when it cannot.
bool lockByte(int descriptor, short type, const QString& path) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = lockedByte;
    range.l_len = 1;
    if (::fcntl(descriptor, F_OFD_SETLK, &range) == 0)
        return true;
    const int error = errno;
    ::close(descriptor);
    if (error == EAGAIN || error == EACCES)
        return false;
    throw failure(path, error);
}

} // namespace

DatabaseLock::DatabaseLock(const QString& path, Purpose purpose) : m_purpose(purpose) {
    const QByteArray name = QFile::encodeName(path);
    // A folder, pipe or device of that name is no database, and is not opened: a pipe's writer would meet
    // a reader. Told again by what was opened, whatever lies at the name by then.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        throw failure(path, errno);
    if (!S_ISREG(status.st_mode))
        throw DbError(notRegularFileReason());
    bool writable = purpose == Purpose::Using;
    int descriptor = -1;
    if (writable) {
        descriptor = ::open(name.constData(), O_RDWR | openFlags);
        writable = descriptor >= 0 || !refusesWriting(errno);
    }
    if (!writable)
        descriptor = ::open(name.constData(), O_RDONLY | openFlags);
    if (descriptor < 0 && errno != EISDIR && errno != ENXIO)
        throw failure(path, errno);
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (descriptor >= 0)
            ::close(descriptor);
        throw DbError(notRegularFileReason());
    }
    // An exclusive lock wants a descriptor open for writing.
    if (!lockByte(descriptor, writable ? F_WRLCK : F_RDLCK, path))
        return; // another program holds it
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

bool DatabaseLock::takeForUse() {
    const int descriptor = file().reopen(O_RDWR | openFlags);
    if (descriptor < 0 && errno == ENOENT)
        throw DbError(
            tr("这台计算机没有挂载 /proc 文件系统，本程序无法确认要写入的正是刚才检查过的数据库文件，"
               "所以没有打开它写入。请让管理员挂载 /proc 后再试。"));
    if (descriptor < 0) {
        if (!refusesWriting(errno))
            throw failure(QString(), errno);
        m_purpose = Purpose::Using; // the file may only be read: the shared lock is the one to hold
        return true;
    }
    // Two locks of one process on one file stand in each other's way, as two programs' do: the one held
    // for judging goes first.
    const FileIdentity judged = m_file;
    release();
    if (!lockByte(descriptor, F_WRLCK, QString()))
        return false;
    m_descriptor = descriptor;
    m_exclusive = true;
    m_purpose = Purpose::Using;
    m_file = judged;
    return true;
}

DatabaseLock& DatabaseLock::programLock() {
    // Never destroyed: released by the kernel as the process ends, not before its connection closes.
    static auto* lock = new DatabaseLock;
    return *lock;
}

bool DatabaseLock::takeForJudging(const QString& databasePath) {
    DatabaseLock& lock = programLock();
    if (lock.isOn(databasePath))
        return true;
    DatabaseLock taken(databasePath, Purpose::Judging);
    if (!taken.isHeld())
        return false;
    lock = std::move(taken);
    return true;
}

bool DatabaseLock::takeJudgedForUse() {
    DatabaseLock& lock = programLock();
    return lock.isHeld() && (lock.m_purpose == Purpose::Using || lock.takeForUse());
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
