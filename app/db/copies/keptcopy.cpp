#include "app/db/copies/keptcopy.h"

#include "app/db/copies/backup.h"
#include "app/db/copies/restorerecord.h"
#include "app/db/file/database.h"
#include "app/db/file/newfile.h"
#include "app/db/statements/dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>

namespace db {

// The database as it is now, kept under the first free name beside wanted (wanted, then <name>_2,
// <name>_3 …): a kept copy never replaces another, and appears under its name only whole. It is written
// under the restore's draft name first, which a start after a kill removes, and then takes its name without
// replacing one (renameWithoutReplacing), the name it takes recorded first: a second link of the draft, or
// the empty file that takes the name first, which a start after a kill removes while it is empty.
QString keepDatabase(const QString& wanted, RestoreRecord& record) {
    const QFileInfo info(wanted);
    const QString folder = info.absolutePath();
    const QString draft = record.draft();
    const std::optional<MadeFile> made = createFile(draft);
    if (!made)
        throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
    const auto removeDraft = qScopeGuard([&] { removeIfStill(draft, made->identity); });
    writeDatabaseInto(made->file.get(), folder, WritePlace::DatabaseFolder);
    for (int number = 1;; ++number) {
        const QString name =
            number == 1
                ? info.absoluteFilePath()
                : info.absoluteDir().filePath(
                      QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(number).arg(info.suffix()));
        // Passed over while a file holds it, a link that leads nowhere included, before anything of it is
        // recorded.
        if (statusAt(name, Links::Keep))
            continue;
        bool keptRecorded = false;
        const int renamed = renameWithoutReplacing(draft, name, AT_FDCWD, [&](NameTaking way) {
            if (way == NameTaking::Link) {
                record.addLinked(name);
            } else {
                record.addKept(name);
                keptRecorded = true;
            }
        });
        if (renamed == 0)
            return name;
        if (renamed != EEXIST)
            throw DbError(fileWriteFailure(name, renamed, WritePlace::DatabaseFolder));
        if (keptRecorded)
            record.dropKept(name);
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
