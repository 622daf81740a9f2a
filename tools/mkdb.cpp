// mkdb SCHEMA TARGET: supplies the database file TARGET. When the name is free it writes a new database
// from the schema; a regular file there, or a link leading to one, is the existing database and is kept
// byte for byte. Standard output says which, in one line; anything else at the name fails with the reason.
// The new database is written under a draft name of mkdb's own and given the target name, without replacing
// anything, only when whole and on the disk, so a run killed while it writes leaves a draft the next run
// replaces, never a torn TARGET.
#include "app/db/file/descriptor.h"
#include "app/db/file/filekind.h"
#include "app/db/file/newfile.h"
#include "tools/schemaloader.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString systemReason(const QString& path, const char* doing, int error) {
    return QStringLiteral("%1 %2 (%3)")
        .arg(path, QString::fromLatin1(doing), QString::fromLocal8Bit(std::strerror(error)));
}

int fail(const QString& error) {
    std::fprintf(stderr, "mkdb: %s\n", qPrintable(error));
    return 1;
}

enum class Found { Nothing, Database, Other };

// What holds the name path; with Other, the reason nothing may be supplied there.
Found judge(const QString& path, QString* error) {
    const std::optional<struct stat> entry = db::statusAt(path, db::Links::Keep);
    if (!entry && errno == ENOENT)
        return Found::Nothing;
    if (!entry) {
        *error = systemReason(path, "cannot be looked at", errno);
        return Found::Other;
    }
    const std::optional<struct stat> file = db::statusAt(path, db::Links::Follow);
    if (!file) {
        *error = systemReason(path, "is a symbolic link that leads nowhere", errno);
        return Found::Other;
    }
    if (S_ISREG(file->st_mode))
        return Found::Database;
    *error =
        path +
        (S_ISDIR(file->st_mode) ? QStringLiteral(" is a folder") : QStringLiteral(" is not a regular file")) +
        QStringLiteral(", not a database");
    return Found::Other;
}

// Says what holds the target once the new database could not take its name.
int kept(const QString& target) {
    QString error;
    if (judge(target, &error) != Found::Database)
        return fail(error.isEmpty() ? target + QStringLiteral(" vanished as it was written") : error);
    std::printf("mkdb: kept the existing database %s\n", qPrintable(target));
    return 0;
}

// Removes the draft a killed run left and its journal: only what mkdb writes there, an empty or SQLite file
// and a file beside it. Anything else of those names is in the way, and nothing is removed.
bool removeLeftDraft(const QString& draft, QString* error) {
    QList<std::pair<QString, db::FileIdentity>> left;
    for (const QString& name : {draft + QStringLiteral("-journal"), draft}) {
        const db::OpenedFile opened = db::openRegularFile(name, db::Links::Keep);
        if (!opened.file.isOpen() && opened.error == ENOENT)
            continue;
        const db::FileKind kind =
            opened.file.isOpen() ? db::fileKindOf(opened.file.get()) : db::FileKind::Other;
        if (!opened.file.isOpen() ||
            (name == draft && kind != db::FileKind::Empty && kind != db::FileKind::Sqlite)) {
            *error = name + QStringLiteral(" is in the way of mkdb's draft and is none; move it away");
            return false;
        }
        left.append({name, db::FileIdentity::of(opened.status)});
    }
    for (const auto& [name, identity] : left)
        if (!db::removeIfStill(name, identity)) {
            *error = systemReason(name, "cannot be removed", errno);
            return false;
        }
    return true;
}

// Flushes the file or folder at path to the disk.
bool sync(const QString& path, QString* error) {
    const db::Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (file.isOpen() && ::fsync(file.get()) == 0)
        return true;
    *error = systemReason(path, "cannot be synced", errno);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdb SCHEMA TARGET\n");
        return 2;
    }
    const QString target = QFile::decodeName(argv[2]);
    const QString draft = target + QStringLiteral(".mkdb-draft");
    QString error;
    switch (judge(target, &error)) {
    case Found::Database:
        return kept(target);
    case Found::Other:
        return fail(error);
    case Found::Nothing:
        break;
    }
    if (!removeLeftDraft(draft, &error) ||
        !tools::createDatabase(QFile::decodeName(argv[1]), draft, &error) || !sync(draft, &error))
        return fail(error);
    const int placed = db::renameWithoutReplacing(draft, target);
    if (placed != 0) {
        ::unlink(QFile::encodeName(draft).constData());
        return placed == EEXIST ? kept(target)
                                : fail(systemReason(target, "cannot be given to the new database", placed));
    }
    if (!sync(QFileInfo(target).absolutePath(), &error))
        return fail(error);
    std::printf("mkdb: wrote a new database %s\n", qPrintable(target));
    return 0;
}
