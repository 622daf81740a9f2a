#include "app/db/copies/keptcopy.h"

#include "app/db/copies/backup.h"
#include "app/db/copies/restorerecord.h"
#include "app/db/file/database.h"
#include "app/db/file/descriptor.h"
#include "app/db/file/newfile.h"
#include "app/db/statements/dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

// The database as it is now, kept under the first free name beside wanted (wanted, then <name>_2,
// <name>_3 …): a kept copy never replaces another, and appears under its name only whole. It is written
// under the restore's draft name first, which a start after a kill removes, and then takes its name without
// replacing one (renameWithoutReplacing), its second name recorded first; on a disk that can do neither, over
// an empty file that took the name first, which the record names for a start after a kill to remove while it
// is empty.
QString keepDatabase(const QString& wanted, RestoreRecord& record) {
    const QFileInfo info(wanted);
    const QString folder = info.absolutePath();
    const QString draft = record.draft();
    const Descriptor made = createFile(draft);
    struct stat status {};
    if (!made.isOpen() || ::fstat(made.get(), &status) != 0)
        throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
    const auto removeDraft = qScopeGuard([&] { removeIfStill(draft, FileIdentity::of(status)); });
    writeCopy(draft, folder, WritePlace::DatabaseFolder);
    const QByteArray draftName = QFile::encodeName(draft);
    for (int number = 1;; ++number) {
        const QString name =
            number == 1
                ? info.absoluteFilePath()
                : info.absoluteDir().filePath(
                      QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(number).arg(info.suffix()));
        const QByteArray target = QFile::encodeName(name);
        const auto failure = [&](int error) {
            return DbError(fileWriteFailure(name, error, WritePlace::DatabaseFolder));
        };
        // Passed over while a file holds it, a link that leads nowhere included, before anything of it is
        // recorded.
        struct stat held {};
        if (::lstat(target.constData(), &held) == 0)
            continue;
        const int renamed = renameWithoutReplacing(draft, name, [&] { record.addLinked(name); });
        if (renamed == 0)
            return name;
        if (renamed == EEXIST)
            continue;
        if (renamed != EOPNOTSUPP)
            throw failure(renamed);
        // A disk that can do neither.
        record.addKept(name);
        struct stat empty {};
        {
            const Descriptor taken(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (!taken.isOpen() && errno == EEXIST) {
                record.dropKept(name);
                continue;
            }
            if (!taken.isOpen() || ::fstat(taken.get(), &empty) != 0)
                throw failure(errno);
        }
        if (std::rename(draftName.constData(), target.constData()) != 0) {
            const int error = errno;
            removeIfStill(name, FileIdentity::of(empty));
            throw failure(error);
        }
        return name;
    }
}

QString keptCopyName(const QDateTime& moment) {
    const QFileInfo database(Database::fileName());
    return QStringLiteral("%1_恢复前_%2.%3")
        .arg(database.completeBaseName(), moment.toString(QStringLiteral("yyyyMMdd_HHmmss")),
             database.suffix());
}

bool isKeptCopyName(const QString& name) {
    const QFileInfo database(Database::fileName());
    // Numbered from 2 on, as keepDatabase numbers a name that is taken.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("%1_恢复前_[0-9]{8}_[0-9]{6}(_([2-9]|[1-9][0-9]+))?\\.%2")
            .arg(QRegularExpression::escape(database.completeBaseName()),
                 QRegularExpression::escape(database.suffix()))));
    return form.match(name).hasMatch();
}

} // namespace db
