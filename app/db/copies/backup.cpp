#include "app/db/copies/backup.h"

#include "app/db/copies/copytarget.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/file/expectedopen.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/filelook.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/statements/sqlitehandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace db {
namespace {

QString shown(const QString& name) {
    return QDir::toNativeSeparators(name);
}

// A database another program of the system runs on is no copy: that factory's data would be lost.
RefusedCopyTarget heldByAnotherProgram(const CopyTarget& target) {
    return RefusedCopyTarget(tr("%1 是另一个正在运行的本系统程序的数据库，不能用来保存副本，请另选文件名。")
                                 .arg(shown(target.given())));
}

DbError replacedAfterTheLook(const CopyTarget& target) {
    return DbError(tr("%1 在本程序查看它之后被移走或被另一个文件替换，这次没有备份，请再试一次。")
                       .arg(shown(target.given())));
}

// A journal or log (left) beside a name that holds no database, or nothing: SQLite would play it into
// whatever file takes the name, a new copy too.
DbError leftJournal(const CopyTarget& target, const QList<SqliteLog>& left, bool fileThere) {
    if (fileThere)
        return DbError(
            tr("%1 无法作为数据库读出，而它旁边留有日志文件（%2），它可能是另一个程序没有写完的数据库。"
               "本程序没有替换它，这次没有备份。请另选文件名，或请管理员查看这个文件。")
                .arg(shown(target.given()), logNames(left)));
    return DbError(
        tr("%1 还不存在，而这个名称旁边留有日志文件（%2），它可能是另一个程序没有写完、后来被移走的"
           "数据库留下的，副本放在这里会被它改写。本程序没有在这里写入副本，这次没有备份。请另选文件名，"
           "或请管理员查看这个日志文件。")
            .arg(shown(target.given()), logNames(left)));
}

// SQLite's connection to a file, closed with the object.
struct SqliteClose {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteClose>;

// SQLite's connection to the expected file, opened to write by its full name file and held to it
// (openedOnlyIfExpected); none when SQLite did not get that file or file no longer leads to it. Raises
// DbError naming said when SQLite cannot open it.
SqliteConnection openHeld(const QString& file, const ExpectedFile& expected, const QString& said,
                          WritePlace place) {
    sqlite3* opened = nullptr;
    int result = SQLITE_OK;
    const bool held = openedOnlyIfExpected(file, expected, [&] {
        result =
            sqlite3_open_v2(QFile::encodeName(file).constData(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    });
    SqliteConnection connection(opened);
    if (!held)
        return {};
    if (result != SQLITE_OK)
        throw DbError(databaseWriteFailure(said, opened, place));
    sqlite3_busy_timeout(opened, 5000);
    return connection;
}

// What an earlier SQLite file at the name is found to be.
enum class Earlier { Copy, NoDatabase };

// Judges the earlier SQLite file at the target, locked by lock, by a look that writes nothing (FileLook), as
// SQLite would read it with the journal or log beside it (logs), and asks check of that look: a copy is a
// database check accepts; no database is what SQLite, under its own lock, finds none in either. Raises
// DbError, the file left as it is, when it can only be told no database as far as a look without a lock can
// (another program may be writing it), when a journal or log lies beside a file that is no database, and when
// it cannot be read or judged.
Earlier judgeEarlier(const CopyTarget& target, const DatabaseLock& lock, const QList<SqliteLog>& logs,
                     const EarlierFileCheck& check) {
    std::optional<FileLook> look;
    const auto judge = [&](FileLook::Reading reading) {
        try {
            look.emplace(target.file(), lock.file(), reading);
        } catch (const FileReplaced&) {
            throw replacedAfterTheLook(target);
        } catch (const DbError& failure) {
            throw DbError(QStringLiteral("%1：%2").arg(shown(target.given()), failure.description()));
        }
        return look->isNoDatabase() || look->isDamaged();
    };
    if (judge(FileLook::Reading::WithJournal)) {
        if (!logs.isEmpty())
            throw leftJournal(target, logs, true);
        // The look took no lock, and a file another program is writing reads as damaged: it is replaced only
        // when SQLite, holding its own lock on it, finds no database there either.
        if (judge(FileLook::Reading::UnderLock))
            return Earlier::NoDatabase;
        throw DbError(tr("%1 在本程序查看它的时候正被另一个程序改写，本程序没有替换它，这次没有备份。"
                         "请稍后再试，或另选文件名。")
                          .arg(shown(target.given())));
    }
    if (!look->isReadable())
        throw DbError(tr("无法读取 %1：%2").arg(shown(target.given()), look->failure()));
    if (check.copy)
        check.copy(look->connection());
    return Earlier::Copy;
}

// Writes the database of from into the earlier copy at the target, judged with logs beside it, in place
// (copyDatabaseInto): through the file the lock is on, taken for use, so that its other names show the data
// and a failure leaves it whole. A file or folder that refuses the write (the file read-only or made
// unchangeable, the folder refusing the journal) is said as such before anything is written; a journal or
// log beside it that is no longer the one judged, which SQLite would play in at its first read, keeps it from
// being written; and the name must still lead to the file once it is written.
void writeInPlace(Connection from, const CopyTarget& target, DatabaseLock& lock,
                  const QList<SqliteLog>& logs) {
    if (!lock.takeForUse())
        throw heldByAnotherProgram(target);
    if (const int refusal = lock.writeRefusal(); refusal != 0)
        throw DbError(fileWriteFailure(target.given(), refusal));
    if (const int refusal = folderRefusal(target.folder()); refusal != 0)
        throw DbError(fileWriteFailure(target.folderPath(), refusal));
    {
        // Closed before the lock goes: closing the lock's descriptor drops SQLite's locks on the file.
        const SqliteConnection copy =
            openHeld(target.file(), lock.file(), target.given(), WritePlace::Chosen);
        if (!copy)
            throw replacedAfterTheLook(target);
        if (sqliteLogsBeside(target.file()) != logs)
            throw DbError(
                tr("%1 "
                   "旁边的日志文件在本程序查看它之后有了变化，本程序没有写入它，这次没有备份，请再试一次。")
                    .arg(shown(target.given())));
        copyDatabaseInto(from, asConnection(copy.get()), target.given());
    }
    if (identityAt(target.name(), Links::Keep, target.folder()) != lock.file().identity)
        throw replacedAfterTheLook(target);
}

// Exchanges the names of two files in folder, in one step; 0, or the error number, EOPNOTSUPP on a disk
// that cannot.
int exchangeNames(int folder, const QString& first, const QString& second) {
    if (::renameat2(folder, QFile::encodeName(first).constData(), folder,
                    QFile::encodeName(second).constData(), RENAME_EXCHANGE) == 0)
        return 0;
    return errno == ENOSYS || errno == EINVAL ? EOPNOTSUPP : errno;
}

// Gives the new copy made beside the target the target's name, where it still holds what was judged there:
// nothing, or the file replaced, which it replaces in one exchange of the two names and then removes.
// Checked once the copy has the name: the name holds the copy (else another program's file put there stays
// where it was put, and it is said as seen), the file that came out is the one judged, and no journal or log
// lies beside the name, which SQLite would play into the copy; else the copy goes from the name and what it
// replaced comes back. Raises DbError when the copy does not go into place.
void putInPlace(const CopyTarget& target, const MadeFile& made, const std::optional<FileIdentity>& replaced) {
    const int folder = target.folder();
    const QString given = shown(target.given());
    if (identityAt(made.name, Links::Keep, folder) != made.identity)
        throw DbError(
            tr("%1 的副本写入时，它所用的临时文件 %2 被另一个程序换成了别的文件，本程序没有把那个文件"
               "放到这里，这次没有备份。请管理员查看 %2。")
                .arg(given, shown(target.folderPath() + u'/' + made.name)));
    const int error = replaced ? exchangeNames(folder, made.name, target.name())
                               : renameWithoutReplacing(made.name, target.name(), folder);
    if (error == EEXIST)
        throw DbError(tr("%1 在本程序写副本的时候被另一个程序放了一个文件，本程序没有替换它，这次没有备份。"
                         "请另选文件名，或请管理员查看这个文件。")
                          .arg(given));
    if (error == ENOENT && replaced)
        throw replacedAfterTheLook(target);
    if (error == EOPNOTSUPP)
        throw DbError(
            tr("%1 所在的磁盘（例如某些 U 盘或网络文件夹）不能在放入副本的同时确认这个名称下仍是本程序"
               "刚才看到的样子，本程序没有在这里写入副本，这次没有备份。请删除这个名称下的文件后再试，"
               "或另选一个文件夹。")
                .arg(given));
    if (error != 0)
        throw DbError(fileWriteFailure(target.given(), error));
    const QString displaced = shown(target.folderPath() + u'/' + made.name);
    if (identityAt(target.name(), Links::Keep, folder) != made.identity)
        throw DbError(tr("本程序刚把副本放到 %1，这个名称下就已经是另一个程序放的文件了，本程序没有动它，"
                         "这次没有备份。请管理员查看这个文件")
                          .arg(given) +
                      (replaced && identityAt(made.name, Links::Keep, folder) == replaced
                           ? tr("；原来在这个名称下的文件现在名为 %1。").arg(displaced)
                           : tr("。")));
    const auto putBack = [&](const DbError& reason) {
        if (replaced ? exchangeNames(folder, made.name, target.name()) == 0
                     : removeIfStill(target.name(), made.identity, folder))
            return reason;
        return DbError(
            reason.description() +
            tr("本程序没能把文件名换回原样，请管理员查看 %1 和 %2 这两个文件。").arg(given, displaced));
    };
    if (replaced && identityAt(made.name, Links::Keep, folder) != replaced)
        throw putBack(replacedAfterTheLook(target));
    if (const QList<SqliteLog> left = sqliteLogsBeside(target.file()); !left.isEmpty())
        throw putBack(leftJournal(target, left, replaced.has_value()));
    if (replaced)
        removeIfStill(made.name, *replaced, folder);
}

// Writes the copy into a new file beside the target, under a name of its own that no file has, and puts it
// into place (putInPlace) once it is written, so a failed copy never destroys what was there: replaced, the
// file that lay at the name, or nothing. Nothing is written where a journal or log beside the name would be
// played into it, nor where the folder refuses the new file or its renaming. Whatever fails removes only the
// file the program made.
void writeNewFile(const CopyTarget& target, const std::optional<FileIdentity>& replaced) {
    if (const QList<SqliteLog> left = sqliteLogsBeside(target.file()); !left.isEmpty())
        throw leftJournal(target, left, replaced.has_value());
    if (const int refusal = folderRefusal(target.folder()); refusal != 0)
        throw DbError(fileWriteFailure(target.folderPath(), refusal));
    std::optional<MadeFile> made;
    while (!(made = createFile(target.name() + u'.' + randomStem(), target.folder())) && errno == EEXIST)
        ;
    if (!made)
        throw DbError(fileWriteFailure(target.folderPath(), errno));
    try {
        writeCopy(*made, target.folderPath() + u'/' + made->name, target.given(), WritePlace::Chosen);
        putInPlace(target, *made, replaced);
    } catch (...) {
        removeIfStill(made->name, made->identity, target.folder());
        throw;
    }
}

} // namespace

void snapshotTo(const QString& given, const EarlierFileCheck& check) {
    const CopyTarget target(given);
    OpenedFile earlier = target.open();
    // A device, a pipe or a folder of that name would be replaced by a file, or the rename fail half-way.
    if (earlier.error == EISDIR || earlier.error == ENODEV)
        throw RefusedCopyTarget(
            tr("%1 不是普通文件，不能作为数据库的副本，请另选文件名。").arg(shown(target.given())));
    if (earlier.error == ELOOP)
        throw replacedAfterTheLook(target);
    if (!earlier.file.isOpen() && earlier.error != ENOENT)
        throw DbError(fileReadFailure(target.given(), earlier.error));
    const std::optional<FileIdentity> found =
        earlier.file.isOpen() ? std::optional(FileIdentity::of(earlier.status)) : std::nullopt;
    target.refuseProtected(found);
    if (found) {
        const FileKind kind = fileKindOf(earlier.file.get());
        if (check.kind)
            check.kind(kind);
        // An earlier copy takes the data in place: whoever reaches it through another name sees them. A
        // database another program runs on is no copy, and the lock keeps that program from starting on it
        // while it is judged and written.
        if (kind == FileKind::Sqlite) {
            DatabaseLock lock(std::move(earlier.file), target.given());
            if (!lock.isHeld())
                throw heldByAnotherProgram(target);
            const QList<SqliteLog> logs = sqliteLogsBeside(target.file());
            if (judgeEarlier(target, lock, logs, check) == Earlier::Copy) {
                writeInPlace(Database::connection(), target, lock, logs);
                return;
            }
        }
    }
    writeNewFile(target, found);
}

void writeCopy(const MadeFile& made, const QString& file, const QString& said, WritePlace place) {
    const SqliteConnection copy = openHeld(file, ExpectedFile(made.identity, made.file.get()), said, place);
    if (!copy)
        throw DbError(
            tr("无法写入 %1：它在本程序写入之前被另一个程序移走或换成了别的文件，本程序没有写入那个文件。"
               "请管理员查看 %1。")
                .arg(shown(file)));
    copyDatabaseInto(Database::connection(), asConnection(copy.get()), said, place, Journal::None);
}

void copyDatabaseInto(Connection fromConnection, Connection toConnection, const QString& path,
                      WritePlace place, Journal journal) {
    sqlite3* const from = sqliteHandle(fromConnection);
    sqlite3* const to = sqliteHandle(toConnection);
    const auto failure = [&] { return DbError(databaseWriteFailure(path, to, place)); };
    // The program's own journal mode, which the data take with them: a file in WAL mode would take no
    // pages of another size.
    const char* const mode =
        journal == Journal::Rollback ? "PRAGMA journal_mode = DELETE" : "PRAGMA journal_mode = OFF";
    if (sqlite3_exec(to, mode, nullptr, nullptr, nullptr) != SQLITE_OK)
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
