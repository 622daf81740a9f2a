#include "app/db/copies/backup.h"

#include "app/db/copies/copytarget.h"
#include "app/db/copies/restorerecord.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/file/expectedopen.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/fileview.h"
#include "app/db/file/sqlitecompanions.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/sqlitehandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace db {
namespace {

// A database another program of the system runs on is no copy: that factory's data would be lost.
RefusedCopyTarget heldByAnotherProgram(const QString& target) {
    return RefusedCopyTarget(tr("%1 是另一个正在运行的本系统程序的数据库，不能用来保存副本，请另选文件名。")
                                 .arg(QDir::toNativeSeparators(target)));
}

// Writes the database of from into the earlier copy at file, in place (copyDatabaseInto); false, with
// nothing written, when the file is surely no database (a copy torn off, or only begun: no journal or log
// beside it, and SQLite finds none there under its own lock either), which is then no copy worth keeping;
// raises DbError, nothing written, when it is no database only as far as a view without a lock can tell.
// The file is judged first by a view that writes nothing (FileView), as SQLite would read it with a journal
// or log beside it, under lock, held on it for judging, and check is asked of that view: nothing is opened
// to write it, nor is its journal rolled back, before it is accepted. The lock is then taken for writing. A
// file that refuses the write (read-only, made unchangeable) is said as such, as SQLite would open it only
// to read and say no more than that.
bool writtenInPlace(Connection from, const QString& file, const QString& said, const EarlierCopyCheck& check,
                    DatabaseLock& lock) {
    const QString shown = QDir::toNativeSeparators(said);
    const auto replaced = [&] {
        return DbError(tr("%1 在本程序查看它之后被另一个文件替换，这次没有备份，请再试一次。").arg(shown));
    };
    std::optional<FileView> view;
    const auto judge = [&](FileView::Reading reading) {
        try {
            view.emplace(file, lock.file(), reading);
        } catch (const FileReplaced&) {
            throw replaced();
        } catch (const DbError& failure) {
            throw DbError(QStringLiteral("%1：%2").arg(shown, failure.description()));
        }
        return view->isNoDatabase() || view->isDamaged();
    };
    if (judge(FileView::Reading::WithJournal)) {
        // No database even with its journal: a new file put in its place would have that journal, left
        // beside it, rolled back into it.
        if (const QStringList left = sqliteLogsBeside(file); !left.isEmpty())
            throw DbError(
                tr("%1 无法作为数据库读出，而它旁边留有日志文件（%2），它可能是另一个程序没有写完的数据库。"
                   "本程序没有替换它，这次没有备份。请另选文件名，或请管理员查看这个文件。")
                    .arg(shown, left.join(QStringLiteral("、"))));
        // The view took no lock, and a file another program is writing reads as damaged: it is replaced only
        // when SQLite, holding its own lock on it, finds no database there either.
        if (judge(FileView::Reading::UnderLock))
            return false;
        throw DbError(tr("%1 在本程序查看它的时候正被另一个程序改写，本程序没有替换它，这次没有备份。"
                         "请稍后再试，或另选文件名。")
                          .arg(shown));
    }
    if (!view->isReadable())
        throw DbError(tr("无法读取 %1：%2").arg(shown, view->failure()));
    if (check)
        check(view->connection());
    view.reset();
    if (!lock.takeForUse())
        throw heldByAnotherProgram(said);
    if (::access(QFile::encodeName(file).constData(), W_OK) != 0)
        throw DbError(fileWriteFailure(said, errno));
    sqlite3* copy = nullptr;
    int opened = SQLITE_OK;
    const bool expected = openedOnlyIfExpected(file, lock.file(), [&] {
        opened = sqlite3_open_v2(QFile::encodeName(file).constData(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    });
    // Closed before the caller's lock goes: closing the lock's descriptor drops SQLite's locks on the file.
    const auto closing = qScopeGuard([copy] { sqlite3_close(copy); });
    if (!expected)
        throw replaced();
    if (opened != SQLITE_OK)
        throw DbError(databaseWriteFailure(said, copy));
    sqlite3_busy_timeout(copy, 5000);
    copyDatabaseInto(from, asConnection(copy), said);
    return true;
}

} // namespace

void snapshotTo(const QString& target, const EarlierCopyCheck& check) {
    const auto refused = [](const char* text) { return RefusedCopyTarget(tr(text)); };
    const auto refusedName = [&](const char* text) {
        return RefusedCopyTarget(tr(text).arg(QDir::toNativeSeparators(target)));
    };
    // The system reads a name only up to a NUL: the copy would land under another name than the one given.
    if (target.contains(QChar(0)))
        throw refused("所选文件名含有空字符（NUL），文件名中不能有这个字符，请另选文件名。");
    // The file a link names takes the copy, and the link stays a link. A device, a pipe or a folder of
    // that name would be replaced by a file, or the rename fail half-way; links that lead round in a loop
    // lead to no file at all.
    const QFileInfo info(target);
    const QString file = resolvedPath(target);
    if ((info.exists() && !info.isFile()) || file.isEmpty())
        throw refusedName("%1 不是普通文件，不能作为数据库的副本，请另选文件名。");
    if (isDatabaseFile(target))
        throw refused("不能备份到正在使用的数据库文件本身，请另选文件名。");
    if (isProgramFile(target))
        throw refused("不能备份到本程序自身的文件，否则程序将无法再启动，请另选文件名。");
    // The start after a killed restore removes files of those names: a copy there would go with them.
    if (isPrivateName(target) || isPrivateName(file))
        throw refusedName("%1 是本程序恢复数据库时使用的临时文件名，不能用来保存副本，请另选文件名。");
    if (isSqliteFile(file)) {
        // An earlier copy takes the data in place: whoever reaches it through another name sees them. A
        // database another program runs on is no copy, and the lock keeps that program from starting on
        // it while it is judged and written.
        DatabaseLock lock(file, DatabaseLock::Purpose::Judging);
        if (!lock.isHeld())
            throw heldByAnotherProgram(target);
        if (writtenInPlace(Database::connection(), file, target, check, lock))
            return;
    }
    // Anything else, or an earlier copy SQLite cannot read, is replaced whole by a new file renamed over it,
    // so a failed copy never destroys what was there. mkstemp picks its name beside it, one that no file has,
    // and says by its error number why a folder refuses a new file. The file mkstemp makes, readable by this
    // user alone, goes again at once: the copy's file is made as SQLite makes any database file. A file that
    // took the name meanwhile VACUUM INTO refuses unless empty, so it writes over nothing.
    QByteArray temporary = QFile::encodeName(file + QStringLiteral(".XXXXXX"));
    const int reserved = ::mkstemp(temporary.data());
    if (reserved < 0)
        throw DbError(fileWriteFailure(target, errno));
    ::close(reserved);
    ::unlink(temporary.constData());
    writeCopy(QFile::decodeName(temporary), target, WritePlace::Chosen);
    if (std::rename(temporary.constData(), QFile::encodeName(file).constData()) != 0) {
        const int systemError = errno;
        ::unlink(temporary.constData());
        throw DbError(fileWriteFailure(target, systemError));
    }
}

void writeCopy(const QString& file, const QString& said, WritePlace place) {
    sqlite3* const database = sqliteHandle(Database::connection());
    try {
        // It writes the copy, not the database: no check that the database file is still in its place.
        Statement(asConnection(database), QStringLiteral("VACUUM INTO ?")).exec({file});
    } catch (const DbError&) {
        // A target that fills up or fails is said as the target's failure, not the database's.
        const QString reason = databaseWriteFailure(said, database, place);
        ::unlink(QFile::encodeName(file).constData());
        throw DbError(reason);
    }
}

void copyDatabaseInto(Connection fromConnection, Connection toConnection, const QString& path,
                      WritePlace place) {
    sqlite3* const from = sqliteHandle(fromConnection);
    sqlite3* const to = sqliteHandle(toConnection);
    const auto failure = [&] { return DbError(databaseWriteFailure(path, to, place)); };
    // The program's own journal mode, which the data take with them: a file in WAL mode would take no
    // pages of another size.
    if (sqlite3_exec(to, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failure();
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw failure();
    const int stepped = sqlite3_backup_step(backup, -1);
    // Ends the transaction: committed when every page was written, rolled back otherwise.
    if (sqlite3_backup_finish(backup) != SQLITE_OK || stepped != SQLITE_DONE)
        throw failure();
}

} // namespace db
