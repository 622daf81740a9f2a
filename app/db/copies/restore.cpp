#include "app/db/copies/restore.h"

#include "app/db/copies/backup.h"
#include "app/db/copies/keptcopy.h"
#include "app/db/copies/restorerecord.h"
#include "app/db/file/companioncopy.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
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
#include <sqlite3.h>

namespace db {
void restoreDatabase(const QString& source, const QDateTime& moment, const FileCheck& check) {
    // SQLite would call it no database at all.
    if (fileKindAt(source) == FileKind::Access)
        throw NotStockroomFile(accessFileChosenReason());
    const QString database = Database::path();
    Database::prepareWrite();
    // The file in use, which takes the data in place and is opened again: through the program's lock on it,
    // where the program holds one there, so that no file put at its name meanwhile is opened at all.
    const std::optional<FileIdentity> inUse = fileIdentityAt(database);
    std::optional<ExpectedFile> reopened = DatabaseLock::lockedFile();
    if (!reopened || !inUse || reopened->identity != *inUse)
        reopened = inUse ? std::optional(ExpectedFile(*inUse)) : std::nullopt;
    removeRestoreLeftovers(database);
    RestoreRecord record(QFileInfo(database).absolutePath());
    try {
        copyWithCompanions(source, record.copy());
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
    const QString kept =
        keepDatabase(QFileInfo(database).absolutePath() + u'/' + keptCopyName(moment), record);
    // Written into the file a link names, where SQLite keeps its journal; a kill leaves a hot journal
    // there, which the next opening of the file rolls back.
    const QString written = sqlitePath(database);
    QString reason;
    bool copied = true;
    try {
        // The copy and its checks took their time: the file is checked again right before it is written.
        Database::prepareWrite();
        copyDatabaseInto(asConnection(file.handle()), Database::connection(),
                         written.isEmpty() ? database : written, WritePlace::DatabaseFolder);
    } catch (const DbError& failure) {
        copied = false;
        reason = failure.description() + u'\n';
    }
    // Opened again in any case: the restored file may lack the program's tables of its own, which opening
    // adds, and a transaction SQLite could not roll back in place is rolled back as the file opens. The
    // database then holds the data it had, and the kept copy is no more than a copy of them; while it
    // cannot be rolled back (the file made unchangeable during the write), the kept copy is where they can
    // be read.
    try {
        Database::open(database, reopened);
        if (!copied)
            QFile::remove(kept);
    } catch (const DbError& openFailure) {
        reason += tr("数据库 %1 无法再打开（%2），请退出并重新启动本程序。")
                      .arg(QDir::toNativeSeparators(database), openFailure.description());
        if (!copied)
            reason += tr("恢复前的数据库另存在 %1。").arg(QDir::toNativeSeparators(kept));
        reason += u'\n';
    }
    if (!reason.isEmpty())
        throw DbError(reason.chopped(1));
}

} // namespace db
