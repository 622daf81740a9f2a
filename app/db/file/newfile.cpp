#include "app/db/file/newfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace db {

QString randomStem() {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString stem;
    for (int i = 0; i < 6; ++i)
        stem += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
    return stem;
}

Descriptor createFile(const QString& path) {
    return Descriptor(
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
}

int renameWithoutReplacing(const QString& from, const QString& to, const std::function<void()>& beforeLink) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    if (beforeLink)
        beforeLink();
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return 0;
    }
    return errno == EPERM || errno == ENOSYS ? EOPNOTSUPP : errno;
}

void removeIfStill(const QString& path, const FileIdentity& made) {
    if (fileNamed(path) == made)
        ::unlink(QFile::encodeName(path).constData());
}

} // namespace db
