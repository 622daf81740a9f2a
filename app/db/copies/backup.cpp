#include "app/db/copies/backup.h"

#include "app/db/copies/copytarget.h"
#include "app/db/copies/restorerecord.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/file/descriptor.h"
#include "app/db/file/expectedopen.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/filekind.h"
#include "app/db/file/filelook.h"
#include "app/db/file/newfile.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/sqlitehandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// A database another program of the system runs on is no copy: that factory's data would be lost.
RefusedCopyTarget heldByAnotherProgram(const QString& target) {
    return RefusedCopyTarget(tr("%1 是另一个正在运行的本系统程序的数据库，不能用来保存副本，请另选文件名。")
                                 .arg(QDir::toNativeSeparators(target)));
}

DbError replacedAfterTheLook(const QString& shown) {
    return DbError(
        tr("%1 在本程序查看它之后被移走或被另一个文件替换，这次没有备份，请再试一次。").arg(shown));
}

// A journal or log (left) beside a name that holds no database, or nothing: SQLite would play it into
// whatever file takes the name, a new copy too.
DbError leftJournal(const QString& shown, const QStringList& left, bool fileThere) {
    const QString names = left.join(QStringLiteral("、"));
    if (fileThere)
        return DbError(
            tr("%1 无法作为数据库读出，而它旁边留有日志文件（%2），它可能是另一个程序没有写完的数据库。"
               "本程序没有替换它，这次没有备份。请另选文件名，或请管理员查看这个文件。")
                .arg(shown, names));
    return DbError(
        tr("%1 还不存在，而这个名称旁边留有日志文件（%2），它可能是另一个程序没有写完、后来被移走的"
           "数据库留下的，副本放在这里会被它改写。本程序没有在这里写入副本，这次没有备份。请另选文件名，"
           "或请管理员查看这个日志文件。")
            .arg(shown, names));
}

// What lies at the names of the journal and the log of the file at file: what SQLite reads the file with.
QList<std::optional<FileIdentity>> logsOf(const QString& file) {
    QList<std::optional<FileIdentity>> found;
    for (const char* suffix : sqliteLogs)
        found << fileNamed(file + QLatin1String(suffix));
    return found;
}

// Writes the database of from into the earlier copy at file, in place (copyDatabaseInto); false, with
// nothing written, when the file is surely no database (a copy torn off, or only begun: no journal or log
// beside it, and SQLite finds none there under its own lock either), which is then no copy worth keeping;
// raises DbError, nothing written, when it is no database only as far as a look without a lock can tell.
// The file is judged first by a look that writes nothing (FileLook), as SQLite would read it with a journal
// or log beside it, under lock, held on it to judge it, and check is asked of that look: nothing is opened
// to write it, nor is its journal rolled back, before it is accepted, nor when the journal or log beside it
// is no longer the one judged. The lock is then taken for writing. A file that refuses the write (read-only,
// made unchangeable) is said as such, as SQLite would open it only to read and say no more than that.
bool writtenInPlace(Connection from, const QString& file, const QString& said, const EarlierCopyCheck& check,
                    DatabaseLock& lock) {
    const QString shown = QDir::toNativeSeparators(said);
    const QList<std::optional<FileIdentity>> judgedLogs = logsOf(file);
    std::optional<FileLook> look;
    const auto judge = [&](FileLook::Reading reading) {
        try {
            look.emplace(file, lock.file(), reading);
        } catch (const FileReplaced&) {
            throw replacedAfterTheLook(shown);
        } catch (const DbError& failure) {
            throw DbError(QStringLiteral("%1：%2").arg(shown, failure.description()));
        }
        return look->isNoDatabase() || look->isDamaged();
    };
    if (judge(FileLook::Reading::WithJournal)) {
        if (const QStringList left = sqliteLogsBeside(file); !left.isEmpty())
            throw leftJournal(shown, left, true);
        // The look took no lock, and a file another program is writing reads as damaged: it is replaced only
        // when SQLite, holding its own lock on it, finds no database there either.
        if (judge(FileLook::Reading::UnderLock))
            return false;
        throw DbError(tr("%1 在本程序查看它的时候正被另一个程序改写，本程序没有替换它，这次没有备份。"
                         "请稍后再试，或另选文件名。")
                          .arg(shown));
    }
    if (!look->isReadable())
        throw DbError(tr("无法读取 %1：%2").arg(shown, look->failure()));
    if (check)
        check(look->connection());
    look.reset();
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
        throw replacedAfterTheLook(shown);
    if (opened != SQLITE_OK)
        throw DbError(databaseWriteFailure(said, copy));
    // SQLite reads the journal or log beside the file at its first read, still to come.
    if (logsOf(file) != judgedLogs)
        throw DbError(
            tr("%1 旁边的日志文件在本程序查看它之后有了变化，本程序没有写入它，这次没有备份，请再试一次。")
                .arg(shown));
    sqlite3_busy_timeout(copy, 5000);
    copyDatabaseInto(from, asConnection(copy), said);
    return true;
}

// Gives the new copy made at made (the file copy) the name file, where file still holds what was judged
// there: nothing, or the very file judged, which it replaces in one exchange of the two names and then
// removes. Checked once the copy has the name: the name holds the copy (another program may have put its
// file at the copy's own name), the file that came out is the one judged, and no journal or log lies beside
// the name, which SQLite would play into the copy; else the names are put back as they were, and a file
// another program put at either name stays. Raises DbError when the copy does not go into place.
void putInPlace(const QString& made, const FileIdentity& copy, const QString& file,
                const std::optional<FileIdentity>& judged, const QString& said) {
    const QString shown = QDir::toNativeSeparators(said);
    const QByteArray from = QFile::encodeName(made);
    const QByteArray to = QFile::encodeName(file);
    const auto exchange = [&] {
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0;
    };
    int error = 0;
    if (!judged)
        error = renameWithoutReplacing(made, file);
    else if (!exchange())
        error = errno == ENOSYS || errno == EINVAL ? EOPNOTSUPP : errno;
    if (error == EEXIST)
        throw DbError(tr("%1 在本程序写副本的时候被另一个程序放了一个文件，本程序没有替换它，这次没有备份。"
                         "请另选文件名，或请管理员查看这个文件。")
                          .arg(shown));
    if (error == ENOENT && judged)
        throw replacedAfterTheLook(shown);
    if (error == EOPNOTSUPP)
        throw DbError(
            tr("%1 所在的磁盘（例如某些 U 盘或网络文件夹）不能在放入副本的同时确认这个名称下仍是本程序"
               "刚才看到的样子，本程序没有在这里写入副本，这次没有备份。请删除这个名称下的文件后再试，"
               "或另选一个文件夹。")
                .arg(shown));
    if (error != 0)
        throw DbError(fileWriteFailure(said, error));
    const auto putBack = [&](const DbError& reason) {
        if (judged ? exchange() : renameWithoutReplacing(file, made) == 0)
            return reason;
        return DbError(reason.description() +
                       tr("本程序没能把文件名换回原样，请管理员查看 %1 和 %2 这两个文件。")
                           .arg(shown, QDir::toNativeSeparators(made)));
    };
    if (judged && fileNamed(made) != judged)
        throw putBack(replacedAfterTheLook(shown));
    if (fileNamed(file) != copy)
        throw putBack(
            DbError(tr("%1 的副本写入时，它所用的临时文件 %2 被另一个程序换成了别的文件，本程序没有把那个文件"
                       "放到这里，这次没有备份。请管理员查看 %2。")
                        .arg(shown, QDir::toNativeSeparators(made))));
    if (const QStringList left = sqliteLogsBeside(file); !left.isEmpty())
        throw putBack(leftJournal(shown, left, judged.has_value()));
    if (judged)
        removeIfStill(made, *judged);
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
    const auto notRegular = [&] {
        return refusedName("%1 不是普通文件，不能作为数据库的副本，请另选文件名。");
    };
    int unresolved = 0;
    const QString file = sqlitePath(target, &unresolved);
    if (file.isEmpty() && unresolved == ELOOP)
        throw notRegular();
    if (file.isEmpty())
        throw DbError(
            fileWriteFailure(target, unresolved)); // a file where a folder should be, too long a name
    if (isDatabaseFile(target))
        throw refused("不能备份到正在使用的数据库文件本身，请另选文件名。");
    if (isProgramFile(target))
        throw refused("不能备份到本程序自身的文件，否则程序将无法再启动，请另选文件名。");
    // The start after a killed restore removes files of those names: a copy there would go with them.
    if (isPrivateName(target) || isPrivateName(file))
        throw refusedName("%1 是本程序恢复数据库时使用的临时文件名，不能用来保存副本，请另选文件名。");
    // What lies at the name is judged as it was opened once: its kind, and the file the copy may replace.
    std::optional<FileIdentity> judged;
    OpenedFile earlier = openRegularFile(file);
    if (earlier.error == EISDIR || earlier.error == ENODEV)
        throw notRegular();
    if (!earlier.file.isOpen() && earlier.error != ENOENT && earlier.error != ENOTDIR)
        throw DbError(fileReadFailure(target, earlier.error));
    if (earlier.file.isOpen()) {
        struct stat status {};
        if (::fstat(earlier.file.get(), &status) != 0)
            throw DbError(fileReadFailure(target, errno));
        judged = FileIdentity::of(status);
        // An earlier copy takes the data in place: whoever reaches it through another name sees them. A
        // database another program runs on is no copy, and the lock keeps that program from starting on it
        // while it is judged and written.
        if (fileKindOf(earlier.file.get()) == FileKind::Sqlite) {
            DatabaseLock lock(std::move(earlier.file), file);
            if (!lock.isHeld())
                throw heldByAnotherProgram(target);
            if (writtenInPlace(Database::connection(), file, target, check, lock))
                return;
        }
    }
    // Anything else, or an earlier copy SQLite cannot read, is replaced whole by a new file under a name of
    // its own beside it, one that no file has, put into place only once it is written, so a failed copy never
    // destroys what was there. Nothing is written where a journal or log beside the name would be played
    // into it.
    if (const QStringList left = sqliteLogsBeside(file); !left.isEmpty())
        throw leftJournal(QDir::toNativeSeparators(target), left, judged.has_value());
    QString made;
    Descriptor copy;
    do {
        made = file + u'.' + randomStem();
        copy = createFile(made);
    } while (!copy.isOpen() && errno == EEXIST);
    struct stat status {};
    if (!copy.isOpen() || ::fstat(copy.get(), &status) != 0) {
        const int error = errno;
        throw DbError(fileWriteFailure(QFileInfo(file).absolutePath(), error));
    }
    try {
        writeCopy(made, target, WritePlace::Chosen);
        putInPlace(made, FileIdentity::of(status), file, judged, target);
    } catch (...) {
        removeIfStill(made, FileIdentity::of(status));
        throw;
    }
}

void writeCopy(const QString& file, const QString& said, WritePlace place) {
    sqlite3* const database = sqliteHandle(Database::connection());
    try {
        // It writes the copy, not the database: no check that the database file is still in its place.
        Statement(asConnection(database), QStringLiteral("VACUUM INTO ?")).exec({file});
    } catch (const DbError&) {
        // A target that fills up or fails is said as the target's failure, not the database's.
        throw DbError(databaseWriteFailure(said, database, place));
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
