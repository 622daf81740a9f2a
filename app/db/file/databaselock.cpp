#include "app/db/file/databaselock.h"

#include "app/db/file/filekind.h"
#include "app/db/statements/dberror.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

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
    case EISDIR:
    case ENODEV:
        return DbError(notRegularFileReason());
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

// Whether an error opening a file to write says the file may only be read.
bool refusesWriting(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Takes the lock of that type on file: false when another program holds it. Raises failure for path when
// it cannot.
bool lockFile(const Descriptor& file, short type, const QString& path) {
    if (lockBytes(file.get(), type, lockedByte, 1))
        return true;
    if (errno == EAGAIN || errno == EACCES)
        return false;
    throw failure(path, errno);
}

} // namespace

DatabaseLock::DatabaseLock(const QString& path, const QString& said) : m_path(said) {
    OpenedFile opened = openRegularFile(path);
    if (!opened.file.isOpen())
        throw failure(said, opened.error);
    *this = DatabaseLock(std::move(opened.file), said);
}

DatabaseLock::DatabaseLock(Descriptor file, const QString& path) : m_path(path) {
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        throw failure(path, errno);
    if (!lockFile(file, F_RDLCK, path))
        return; // another program holds it
    m_file = std::move(file);
    m_identity = FileIdentity::of(status);
}

bool DatabaseLock::isOn(const QString& path) const {
    return isHeld() && identityAt(path, Links::Follow) == m_identity;
}

bool DatabaseLock::takeForUse() {
    if (!isHeld())
        return false;
    Descriptor writing(file().reopen(O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!writing.isOpen() && errno == ENOENT)
        throw DbError(
            tr("这台计算机没有挂载 /proc 文件系统，本程序无法确认要写入的正是刚才检查过的数据库文件，"
               "所以没有打开它写入。请让管理员挂载 /proc 后再试。"));
    if (!writing.isOpen()) {
        if (!refusesWriting(errno))
            throw failure(m_path, errno);
        m_writeRefusal = errno;
        m_forUse = true; // the file may only be read: the shared lock is the one to hold
        return true;
    }
    // Two locks of one process on one file stand in each other's way, as two programs' do: the one held
    // to judge goes first.
    m_file.close();
    if (!lockFile(writing, F_WRLCK, m_path))
        return false;
    m_file = std::move(writing);
    m_forUse = true;
    m_exclusive = true;
    return true;
}

DatabaseLock& DatabaseLock::programLock() {
    // Never destroyed: released by the kernel as the process ends, not before its connection closes.
    static auto* lock = new DatabaseLock;
    return *lock;
}

bool DatabaseLock::takeForJudging(const DatabaseNames& names) {
    DatabaseLock& lock = programLock();
    if (lock.isOn(names.file))
        return true;
    DatabaseLock taken(names.file, names.name);
    if (!taken.isHeld())
        return false;
    lock = std::move(taken);
    return true;
}

bool DatabaseLock::takeJudgedForUse() {
    DatabaseLock& lock = programLock();
    return lock.isHeld() && (lock.m_forUse || lock.takeForUse());
}

std::optional<ExpectedFile> DatabaseLock::lockedFile() {
    if (!programLock().isHeld())
        return std::nullopt;
    return programLock().file();
}

bool DatabaseLock::heldAloneOn(const QString& path) {
    return programLock().isOn(path) && programLock().m_exclusive;
}

} // namespace db
