// mkdb SCHEMA TARGET: supplies the database file TARGET. When the name is free it writes a new database
// from the schema; a regular file there, or a link leading to one, is the existing database and is kept
// byte for byte. Standard output says which, in one line; anything else at the name fails with the reason.
// The new database is written under a draft name and given the target name only when whole and on the
// disk, so a run killed while it writes leaves a draft the next run replaces, never a torn TARGET.
#include "tools/schemaloader.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(const QByteArray& path, const char* doing) {
    return QStringLiteral("%1 %2 (%3)")
        .arg(QFile::decodeName(path), QString::fromLatin1(doing),
             QString::fromLocal8Bit(std::strerror(errno)));
}

enum class Found { Nothing, Database, Other };

// What holds the target name; with Other, the reason nothing may be supplied there.
Found judge(const QByteArray& target, QString* error) {
    struct stat status;
    if (lstat(target.constData(), &status) != 0) {
        if (errno == ENOENT)
            return Found::Nothing;
        *error = systemReason(target, "cannot be looked at");
        return Found::Other;
    }
    if (S_ISLNK(status.st_mode) && stat(target.constData(), &status) != 0) {
        *error = systemReason(target, "is a symbolic link that leads nowhere");
        return Found::Other;
    }
    if (S_ISREG(status.st_mode))
        return Found::Database;
    *error = QFile::decodeName(target) +
             (S_ISDIR(status.st_mode) ? QStringLiteral(" is a folder")
                                      : QStringLiteral(" is not a regular file")) +
             QStringLiteral(", not a database");
    return Found::Other;
}

bool removeIfThere(const QByteArray& path, QString* error) {
    if (unlink(path.constData()) == 0 || errno == ENOENT)
        return true;
    *error = systemReason(path, "cannot be removed");
    return false;
}

// Flushes the file or folder at path to the disk.
bool sync(const QByteArray& path, QString* error) {
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && fsync(fd) == 0;
    if (!ok)
        *error = systemReason(path, "cannot be synced");
    if (fd >= 0)
        close(fd);
    return ok;
}

enum class Placed { Done, Taken, Failed };

// Gives the draft the target name unless something holds it already.
Placed place(const QByteArray& draft, const QByteArray& target, QString* error) {
    if (renameat2(AT_FDCWD, draft.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Done;
    if (errno == EEXIST)
        return Placed::Taken;
    // Some file systems cannot rename without replacing; a hard link never replaces either.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        *error = systemReason(target, "cannot be given to the new database");
        return Placed::Failed;
    }
    if (link(draft.constData(), target.constData()) == 0)
        return Placed::Done;
    if (errno == EEXIST)
        return Placed::Taken;
    *error = systemReason(target, "cannot be given to the new database: the disk can neither rename "
                                  "without replacing nor link");
    return Placed::Failed;
}

int fail(const QString& error) {
    std::fprintf(stderr, "mkdb: %s\n", qPrintable(error));
    return 1;
}

int kept(const char* target) {
    std::printf("mkdb: kept the existing database %s\n", target);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdb SCHEMA TARGET\n");
        return 2;
    }
    const QByteArray target(argv[2]);
    const QByteArray draft = target + ".new";
    QString error;
    // The draft's names are mkdb's own, so what is there is a draft a killed run left: safe to remove.
    if (!removeIfThere(draft + "-journal", &error) || !removeIfThere(draft, &error))
        return fail(error);
    switch (judge(target, &error)) {
    case Found::Database:
        return kept(argv[2]);
    case Found::Other:
        return fail(error);
    case Found::Nothing:
        break;
    }
    if (!tools::createDatabase(QFile::decodeName(argv[1]), QFile::decodeName(draft), &error))
        return fail(error);
    const Placed placed = sync(draft, &error) ? place(draft, target, &error) : Placed::Failed;
    // Renamed, the draft's name is free already; linked, it is a second name of the database. One that
    // cannot be removed goes with the next run.
    unlink(draft.constData());
    if (placed != Placed::Done)
        return placed == Placed::Taken ? kept(argv[2]) : fail(error);
    if (!sync(QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath()), &error))
        return fail(error);
    std::printf("mkdb: wrote a new database %s\n", argv[2]);
    return 0;
}
