#include "app/db/copies/restore.h"

#include "app/db/copies/backup.h"
#include "app/db/copies/keptcopy.h"
#include "app/db/copies/restorerecord.h"
#include "app/db/file/companioncopy.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/file/descriptor.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/filekind.h"
#include "app/db/file/ownedconnection.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/file/systemschema.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sqlitehandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <sqlite3.h>

namespace db {
void restoreDatabase(const QString& source, const QDateTime& moment, const FileCheck& check) {
    // The chosen file's name and the database's are resolved once: links in a loop fail as the file is read.
    const QString resolved = sqlitePath(source);
    const QString chosen = resolved.isEmpty() ? source : resolved;
    // SQLite would call it no database at all.
    if (const OpenedFile opened = openRegularFile(chosen);
        opened.file.isOpen() && fileKindOf(opened.file.get()) == FileKind::Access)
        throw NotStockroomFile(accessFileChosenReason());
    const DatabaseNames database = Database::names();
    Database::prepareWrite();
    // The file in use, which takes the data in place and is opened again: through the program's lock on it,
    // where the program holds one there, so that no file put at its name meanwhile is opened at all.
    std::optional<ExpectedFile> reopened = DatabaseLock::lockedFile();
    if (!reopened || reopened->identity != Database::identity())
        reopened = ExpectedFile(Database::identity());
    removeRestoreLeftovers(database.name);
    const QString folder = QFileInfo(database.name).absolutePath();
    RestoreRecord record(folder);
    // The database opens the restore's files by names longer than its own: said before any is written but the
    // record, which goes with it.
    if (QFile::encodeName(record.draft()).size() > longestSqlitePath())
        throw DbError(fileWriteFailure(folder, ENAMETOOLONG, WritePlace::DatabaseFolder));
    try {
        copyWithCompanions(chosen, record.copy());
    } catch (const FileKeptChanging&) {
        throw NotStockroomFile(tr("所选数据库文件正在被另一个程序写入，无法取得它完整一致的内容，不能恢复。"
                                  "请关闭正在使用该文件的程序，或稍后再试。"));
    }
    const auto removeCopyAtEnd = qScopeGuard([&] { removeWithCompanions(record.copy()); });
    const OwnedConnection file(QFile::encodeName(record.copy()), SQLITE_OPEN_READWRITE);
    checkSystemDatabase(file, check);
    // The program's own journal mode: the file on disk is whole between transactions and nothing stays
    // beside it. A file in WAL mode is turned over once, here.
    if (file.column(QStringLiteral("PRAGMA journal_mode")) != QStringList{QStringLiteral("delete")} &&
        file.column(QStringLiteral("PRAGMA journal_mode = DELETE")) != QStringList{QStringLiteral("delete")})
        throw DbError(tr("所选数据库无法转换为本系统的日志方式，不能恢复。"));
    const QString kept = keepDatabase(folder + u'/' + keptCopyName(moment), record);
    QString reason;
    bool copied = true;
    try {
        // The copy and its checks took their time: the file is checked again right before it is written.
        Database::prepareWrite();
        // Written into the file a link names, where SQLite keeps its journal; a kill leaves a hot journal
        // there, which the next opening of the file rolls back.
        copyDatabaseInto(asConnection(file.handle()), Database::connection(), database.file,
                         WritePlace::DatabaseFolder);
    } catch (const DbError& failure) {
        copied = false;
        reason = failure.description() + u'\n';
    }
    // Opened again in any case: the restored file may lack the program's tables of its own, which opening
    // adds, and a transaction SQLite could not roll back in place is rolled back as the file opens. The
    // database then holds the data it had, and the kept copy is no more than a copy of them; while it
    // cannot be opened again (the file made unchangeable during the write, or replaced at its name), the kept
    // copy is where the data as they were can be read.
    try {
        Database::open(database, reopened);
        if (!copied)
            QFile::remove(kept);
    } catch (const DbError& openFailure) {
        reason += tr("数据库 %1 无法再打开（%2），请退出并重新启动本程序。恢复前的数据库另存在 %3。\n")
                      .arg(QDir::toNativeSeparators(database.name), openFailure.description(),
                           QDir::toNativeSeparators(kept));
    }
    if (!reason.isEmpty())
        throw DbError(reason.chopped(1));
}

} // namespace db
