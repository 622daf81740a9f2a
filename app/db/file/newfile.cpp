/*
 * Makes, renames and removes files by name in a folder held open, checking each file against the
 * identity fstat gave it. That check means a name another program filled meanwhile is left alone.
 * createFile returns the identity that removeIfStill later compares. renameWithoutReplacing tries
 * renameat2, then a second link, then a rename over an empty file that createFile made first. When
 * a step fails, it removes by identity only what it made.
 */
#include "app/db/file/newfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace db {

QString randomStem() {
    // sizeof letters - 1 leaves out the closing NUL, so bounded draws from the 62 letters and
    // digits alone.
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString stem;
    for (int i = 0; i < randomStemLength; ++i)
        stem += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
    return stem;
}

std::optional<MadeFile> createFile(const QString& name, int folder) {
    const QByteArray path = QFile::encodeName(name);
    Descriptor file(::openat(folder, path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.isOpen())
        return std::nullopt;
    struct stat status {};
    // Without an identity, removeIfStill could never tell this file later, so the name is unlinked
    // now. fstat's errno is put back afterwards because unlinkat may change it.
    if (::fstat(file.get(), &status) != 0) {
        const int error = errno;
        ::unlinkat(folder, path.constData(), 0);
        errno = error;
        return std::nullopt;
    }
    return MadeFile{std::move(file), FileIdentity::of(status), name};
}

int renameWithoutReplacing(const QString& from, const QString& to, int folder,
                           const std::function<void(NameTaking)>& before) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(folder, source.constData(), folder, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these errors mean the disk cannot rename without replacing; any other, EEXIST included,
    // is the answer itself.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // Taken before the link, so that from is given up below only while it still names this very
    // file.
    const std::optional<FileIdentity> given = identityAt(from, Links::Keep, folder);
    if (!given)
        return errno;
    if (before)
        before(NameTaking::Link);
    if (::linkat(folder, source.constData(), folder, target.constData(), 0) == 0) {
        removeIfStill(from, *given, folder);
        return 0;
    }
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    if (before)
        before(NameTaking::OverEmptyFile);
    // O_EXCL fails with EEXIST when to is taken, so the plain renameat after it replaces only this
    // empty file.
    const std::optional<MadeFile> empty = createFile(to, folder);
    if (!empty)
        return errno;
    if (::renameat(folder, source.constData(), folder, target.constData()) != 0) {
        const int error = errno;
        // The empty file goes only if to still leads to it, and the rename's error is returned
        // rather than the removal's.
        removeIfStill(to, empty->identity, folder);
        return error;
    }
    return 0;
}

int exchangeNames(const QString& first, const QString& second, int folder) {
    if (::renameat2(folder, QFile::encodeName(first).constData(), folder,
                    QFile::encodeName(second).constData(), RENAME_EXCHANGE) == 0)
        return 0;
    return errno == ENOSYS || errno == EINVAL ? EOPNOTSUPP : errno;
}

bool removeIfStill(const QString& name, const FileIdentity& made, int folder) {
    // True when name no longer leads to the file made, or once unlinkat succeeds; false only when
    // it is still there.
    return identityAt(name, Links::Keep, folder) != made ||
           ::unlinkat(folder, QFile::encodeName(name).constData(), 0) == 0;
}

Descriptor openFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    Descriptor folder(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    // A folder that may be written but not listed is worked in all the same.
    if (!folder.isOpen() && errno == EACCES)
        folder = Descriptor(::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return folder;
}

int folderRefusal(int folder) {
    if (::faccessat(folder, ".", W_OK | X_OK, 0) != 0)
        return errno;
    return refusesChanges(folder) ? EPERM : 0;
}

int folderRefusal(const QString& path) {
    const Descriptor folder = openFolder(path);
    // A folder that cannot be opened reports the open's own errno.
    return folder.isOpen() ? folderRefusal(folder.get()) : errno;
}

} // namespace db
