#include "app/db/file/companioncopy.h"

#include "app/db/file/descriptor.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/statements/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// The file at path opened to be copied; not open when nothing lies there. Raises DbError naming it when it
// cannot be read or is no file.
Descriptor openToCopy(const QString& path) {
    OpenedFile opened = openRegularFile(path);
    if (opened.file.isOpen() || opened.error == ENOENT)
        return std::move(opened.file);
    if (opened.error == ENODEV)
        throw DbError(tr("无法读取 %1：这不是普通文件，请另选文件。").arg(QDir::toNativeSeparators(path)));
    throw DbError(fileReadFailure(path, opened.error));
}

// Copies source to the new file copy, private to this program, and beside it, under the copy's names, what
// SQLite reads with it: the rollback journal of a transaction that never finished and the log of a file in
// WAL mode (the log's index, -shm, SQLite rebuilds from the log). Nothing is left when it fails.
void copyFiles(const QString& source, const QString& copy, const std::optional<FileIdentity>& expected) {
    const QString folder = QFileInfo(copy).absolutePath();
    const Descriptor input = openToCopy(source);
    if (!input.isOpen())
        throw DbError(fileReadFailure(source, ENOENT));
    struct stat status {};
    if (expected && (::fstat(input.get(), &status) != 0 || FileIdentity::of(status) != *expected))
        throw FileReplaced();
    const Descriptor output(
        ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!output.isOpen())
        throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
    try {
        copyInto(input, source, output, folder);
        for (const char* suffix : sqliteLogs) {
            const QString companion = source + QLatin1String(suffix);
            const Descriptor from = openToCopy(companion);
            if (!from.isOpen())
                continue;
            const Descriptor to(::open(QFile::encodeName(copy + QLatin1String(suffix)).constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (!to.isOpen())
                throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
            copyInto(from, companion, to, folder);
        }
    } catch (...) {
        removeWithCompanions(copy);
        throw;
    }
}

// Whether source and its companions still hold what copy and its companions hold: none of them has
// changed since it was copied (a companion that came or went has).
bool stillAsCopied(const QString& source, const QString& copy) {
    QByteArray theirs(1 << 20, Qt::Uninitialized);
    QByteArray ours(theirs.size(), Qt::Uninitialized);
    for (const char* suffix : sqliteReadFiles) {
        const QString original = source + QLatin1String(suffix);
        const QString copied = copy + QLatin1String(suffix);
        const Descriptor from = openToCopy(original);
        const Descriptor kept(::open(QFile::encodeName(copied).constData(), O_RDONLY | O_CLOEXEC));
        if (from.isOpen() != kept.isOpen())
            return false;
        if (!from.isOpen())
            continue;
        for (;;) {
            const qsizetype length = readInto(theirs, from, original);
            if (readInto(ours, kept, copied) != length ||
                std::memcmp(theirs.constData(), ours.constData(), size_t(length)) != 0)
                return false;
            if (length < theirs.size())
                break;
        }
    }
    return true;
}

// How often a copy is taken again when the chosen file changed while it was copied.
constexpr int copyAttempts = 3;

} // namespace

void removeWithCompanions(const QString& copy, int folder) {
    for (const char* suffix : sqliteSuffixes)
        ::unlinkat(folder, QFile::encodeName(copy + QLatin1String(suffix)).constData(), 0);
}

void copyWithCompanions(const QString& source, const QString& copy,
                        const std::optional<FileIdentity>& expected) {
    for (int attempt = 0; attempt < copyAttempts; ++attempt) {
        copyFiles(source, copy, expected);
        bool unchanged = false;
        try {
            unchanged = stillAsCopied(source, copy);
        } catch (...) {
            removeWithCompanions(copy);
            throw;
        }
        if (unchanged)
            return;
        removeWithCompanions(copy);
    }
    throw FileKeptChanging();
}

} // namespace db
