#include "app/db/databaselock.h"

#include "app/db/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {
namespace {

int g_descriptor = -1;
QString g_lockPath;

int openLockFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) // a lock file made by another account may be read-only to this one
        descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw DbError(QCoreApplication::translate("db", "无法建立锁定文件 %1：%2")
                          .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno))));
    return descriptor;
}

} // namespace

QString DatabaseLock::lockPath(const QString& databasePath) {
    // Every name of one file (a link, another spelling of the path) leads to one lock.
    const QFileInfo database(databasePath);
    const QString canonical = database.canonicalFilePath();
    return (canonical.isEmpty() ? database.absoluteFilePath() : canonical) + QStringLiteral("-lock");
}

bool DatabaseLock::acquire(const QString& databasePath) {
    const QString path = lockPath(databasePath);
    if (g_descriptor >= 0 && path == g_lockPath)
        return true;
    const int descriptor = openLockFile(path);
    int result;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK)
            return false;
        throw DbError(QCoreApplication::translate("db", "无法锁定 %1：%2")
                          .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error))));
    }
    if (g_descriptor >= 0)
        ::close(g_descriptor);
    g_descriptor = descriptor;
    g_lockPath = path;
    return true;
}

} // namespace db
