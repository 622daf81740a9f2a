#include "app/db/copies/backup.h"

#include "app/db/copies/copytarget.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/file/descriptor.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/filelook.h"
#include "app/db/file/newfile.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/statements/sqlitehandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QtDebug>
#include <cerrno>
#include <cstring>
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

// Why SQLite's own lock on the file at the target could not be taken (locked): another program uses it, or
// the disk refused the lock.
DbError notLocked(const CopyTarget& target, const SqliteFileLock& locked) {
    if (locked.error() != EAGAIN && locked.error() != EACCES)
        return DbError(fileReadFailure(target.given(), locked.error()));
    return DbError(tr("%1 在本程序查看它的时候正被另一个程序使用，本程序没有替换它，这次没有备份。"
                      "请稍后再试，或另选文件名。")
                       .arg(shown(target.given())));
}

// What the earlier SQLite file at the name was found to be, and the journal and log beside it it was read
// with.
struct Judged {
    bool isCopy = false;
    QList<SqliteLog> logs;
};

// Judges the earlier SQLite file at the target, locked by lock, by a look that writes nothing (FileLook), as
// SQLite would read it with the journal or log beside it, and asks check of that look: a copy is a database
// check accepts; a file SQLite reads no database in is no copy, and is replaced whole. It is read under
// SQLite's own shared lock, so that no program writes it meanwhile and what it reads as is what it is. Raises
// DbError, the file left as it is, when another program is writing it, when a journal or log lies beside a
// file that is no database, and when it cannot be read or judged.
Judged judgeEarlier(const CopyTarget& target, const DatabaseLock& lock, const EarlierFileCheck& check) {
    const SqliteFileLock reading(lock.file().descriptor, F_RDLCK);
    if (!reading.isHeld())
        throw notLocked(target, reading);
    Judged judged{false, target.logsBeside()};
    std::optional<FileLook> look;
    try {
        look.emplace(target.file(), lock.file(), FileLook::Reading::WithJournal);
    } catch (const FileReplaced&) {
        throw replacedAfterTheLook(target);
    } catch (const DbError& failure) {
        throw DbError(QStringLiteral("%1：%2").arg(shown(target.given()), failure.description()));
    }
    if (!look->isReadable() && !look->isNoDatabase() && !look->isDamaged())
        throw DbError(tr("无法读取 %1：%2").arg(shown(target.given()), look->failure()));
    if (look->isReadable() && check.database)
        check.database(look->connection());
    judged.isCopy = look->isReadable();
    if (!judged.isCopy && !judged.logs.isEmpty())
        throw leftJournal(target, judged.logs, true);
    return judged;
}

// Writes the database into the earlier copy at the target, judged with logs beside it, in place: through the
// file the lock is on, taken for use, so that its other names show the data, under SQLite's own exclusive
// lock on it. Nothing is opened by a name, so nothing beside the file is read, written or removed, but the
// journal and log it was judged with, which would be played into the copy and go first. A file that refuses
// the write (read-only, made unchangeable) is said as such before anything is written, a journal or log
// beside it that is no longer the one judged keeps it from being written, and once it is written the name
// must still lead to it and no journal or log have come beside it.
void writeInPlace(const CopyTarget& target, DatabaseLock& lock, const QList<SqliteLog>& logs) {
    if (!lock.takeForUse())
        throw heldByAnotherProgram(target);
    if (const int refusal = lock.writeRefusal(); refusal != 0)
        throw DbError(fileWriteFailure(target.given(), refusal));
    const SqliteFileLock writing(lock.file().descriptor, F_WRLCK);
    if (!writing.isHeld())
        throw notLocked(target, writing);
    const auto logsChanged = [&] {
        return DbError(tr("%1 旁边的日志文件在本程序查看它之后有了变化，本程序没有写入它，这次没有备份，"
                          "请再试一次。")
                           .arg(shown(target.given())));
    };
    if (target.logsBeside() != logs)
        throw logsChanged();
    for (const SqliteLog& log : logs)
        if (!removeIfStill(log.name, log.identity, target.folder()))
            throw DbError(fileWriteFailure(target.folderPath(), errno));
    if (!target.logsBeside().isEmpty())
        throw logsChanged();
    writeDatabaseInto(lock.file().descriptor, target.given(), WritePlace::Chosen, Into::EarlierCopy);
    if (identityAt(target.name(), Links::Keep, target.folder()) != lock.file().identity)
        throw replacedAfterTheLook(target);
    // Put there while it was written, a journal or log would be played into the copy at its next opening.
    if (const QList<SqliteLog> left = target.logsBeside(); !left.isEmpty())
        throw DbError(
            tr("%1 写好时，它旁边出现了日志文件（%2），下次打开这个副本时它会被写进副本，副本可能因此"
               "损坏，这次备份不能算数。请管理员查看这个日志文件，然后再备份一次。")
                .arg(shown(target.given()), logNames(left)));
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
    const QString temporary = shown(target.folderPath() + u'/' + made.name);
    const auto temporaryReplaced = [&] {
        return DbError(
            tr("%1 的副本写入时，它所用的临时文件 %2 被另一个程序移走或换成了别的文件，本程序没有把那个"
               "文件放到这里，这次没有备份。请管理员查看 %2。")
                .arg(given, temporary));
    };
    if (identityAt(made.name, Links::Keep, folder) != made.identity)
        throw temporaryReplaced();
    const int error = replaced ? exchangeNames(made.name, target.name(), folder)
                               : renameWithoutReplacing(made.name, target.name(), folder);
    if (error == EEXIST)
        throw DbError(tr("%1 在本程序写副本的时候被另一个程序放了一个文件，本程序没有替换它，这次没有备份。"
                         "请另选文件名，或请管理员查看这个文件。")
                          .arg(given));
    if (error == ENOENT)
        throw replaced ? replacedAfterTheLook(target) : temporaryReplaced();
    if (error == EOPNOTSUPP)
        throw DbError(
            tr("%1 所在的磁盘（例如某些 U 盘或网络文件夹）不能在放入副本的同时确认这个名称下仍是本程序"
               "刚才看到的样子，本程序没有在这里写入副本，这次没有备份。请删除这个名称下的文件后再试，"
               "或另选一个文件夹。")
                .arg(given));
    if (error != 0)
        throw DbError(fileWriteFailure(target.given(), error));
    if (identityAt(target.name(), Links::Keep, folder) != made.identity)
        throw DbError(
            tr("本程序刚把副本放到 %1，这个名称下却已经不是那个副本了（另一个程序在这时放了或换了文件），这次"
               "没有备份。请管理员查看这个文件")
                .arg(given) +
            (replaced && identityAt(made.name, Links::Keep, folder) == replaced
                 ? tr("；原来在这个名称下的文件现在名为 %1。").arg(temporary)
                 : tr("。")));
    const auto putBack = [&](const DbError& reason) {
        if (replaced ? exchangeNames(made.name, target.name(), folder) == 0
                     : removeIfStill(target.name(), made.identity, folder))
            return reason;
        return DbError(
            reason.description() +
            tr("本程序没能把文件名换回原样，请管理员查看 %1 和 %2 这两个文件。").arg(given, temporary));
    };
    if (replaced && identityAt(made.name, Links::Keep, folder) != replaced)
        throw putBack(replacedAfterTheLook(target));
    if (const QList<SqliteLog> left = target.logsBeside(); !left.isEmpty())
        throw putBack(leftJournal(target, left, replaced.has_value()));
    // The copy is in place and on the disk; what it replaced goes.
    if (::fsync(folder) != 0 && errno != EBADF)
        throw DbError(fileWriteFailure(target.folderPath(), errno));
    if (replaced && !removeIfStill(made.name, *replaced, folder)) {
        const int error = errno;
        qWarning().noquote()
            << tr("%1 的副本已经写好，但它替换下来的文件留在 %2，本程序无法删除它（%3），请管理员删除它。")
                   .arg(given, temporary, QString::fromLocal8Bit(std::strerror(error)));
    }
}

// Writes the copy into a new file beside the target, under a name of its own that no file has, and puts it
// into place (putInPlace) once it is written, so a failed copy never destroys what was there: replaced, the
// file that lay at the name, or nothing. Nothing is written where a journal or log beside the name would be
// played into it, nor where the folder refuses the new file or its renaming. Whatever fails removes only the
// file the program made.
void writeNewFile(const CopyTarget& target, const std::optional<FileIdentity>& replaced) {
    if (const QList<SqliteLog> left = target.logsBeside(); !left.isEmpty())
        throw leftJournal(target, left, replaced.has_value());
    if (const int refusal = folderRefusal(target.folder()); refusal != 0)
        throw DbError(fileWriteFailure(target.folderPath(), refusal));
    std::optional<MadeFile> made;
    while (!(made = createFile(target.name() + u'.' + randomStem(), target.folder())) && errno == EEXIST)
        ;
    if (!made)
        throw DbError(fileWriteFailure(target.folderPath(), errno));
    try {
        writeDatabaseInto(made->file.get(), target.given(), WritePlace::Chosen);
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
            if (const Judged judged = judgeEarlier(target, lock, check); judged.isCopy) {
                writeInPlace(target, lock, judged.logs);
                return;
            }
        }
    }
    writeNewFile(target, found);
}

void writeDatabaseInto(int file, const QString& said, WritePlace place, Into into) {
    sqlite3* const database = sqliteHandle(Database::connection());
    // The file's pages as they stand in one read of it, which no write under way tears.
    sqlite3_int64 size = 0;
    const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> pages(
        sqlite3_serialize(database, "main", &size, 0), &sqlite3_free);
    if (!pages)
        throw DbError(databaseWriteFailure(said, database, place));
    if (::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        throw DbError(fileWriteFailure(said, errno, place));
    if (::lseek(file, 0, SEEK_SET) != 0)
        throw DbError(fileWriteFailure(said, errno, place));
    try {
        writeAll(file, reinterpret_cast<const char*>(pages.get()), qsizetype(size), said, place);
        if (::ftruncate(file, off_t(size)) != 0)
            throw DbError(fileWriteFailure(said, errno, place));
        syncToDisk(file, said, place);
    } catch (const DbError& failure) {
        if (into == Into::NewFile)
            throw;
        throw DbError(failure.description() +
                      tr("%1 可能已经被写了一部分，现在可能不完整，不要再用它恢复。").arg(shown(said)));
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
