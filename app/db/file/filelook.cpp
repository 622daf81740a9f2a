#include "app/db/file/filelook.h"

#include "app/db/file/companioncopy.h"
#include "app/db/file/descriptor.h"
#include "app/db/file/expectedopen.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/filekind.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/file/systemschema.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sqlitehandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {
namespace {

// A private folder's name in the temporary folder: the program's mark, the process that made it, and six
// letters or digits of its own; the copy in it.
const QString lookPrefix = QStringLiteral("stockroom-look-");
const QString copyName = QStringLiteral("look.mdb");

// The folder the private copies are made in: the one the environment names (TMPDIR) when it names one by
// its full path, a missing one included (never one relative to the working folder), or else /tmp.
QString temporaryFolder() {
    const QString named = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(QDir::isAbsolutePath(named) ? named : QStringLiteral("/tmp"));
}

// Why the file, with those companions beside it, could not be judged in a private copy: what stood in the
// way.
DbError cannotJudge(const QString& companions, const QString& reason) {
    return DbError(
        tr("这个文件旁边有日志文件（%1），SQLite 读它时要用上这些日志；要判断它是不是本系统的数据库，"
           "需要在临时文件夹中连同日志复制一份来查看，但复制没有成功："
           "%2本程序没有使用也没有改动这个文件和它的日志。请处理好上面的问题后再试（也可以用环境变量 "
           "TMPDIR 指定另一个临时文件夹）。")
            .arg(companions, reason));
}

// Why a copy in the temporary folder could not be opened: its path, of length bytes, is longer than
// longestSqlitePath.
QString folderPathTooLong(const QString& folder, qsizetype length) {
    return tr("临时文件夹 %1 的路径太长，数据库无法打开其中的文件：在那里复制的文件，完整路径有 %2 个字节，"
              "而数据库只能打开完整路径不超过 %3 个字节的文件。")
        .arg(QDir::toNativeSeparators(folder))
        .arg(length)
        .arg(longestSqlitePath());
}

// Why a file whose journal's or log's name holds no regular file (a link, a folder, a pipe, a device) is not
// judged: SQLite reads the file with whatever lies there, and opens none of them.
DbError companionNoFile(const QString& companion) {
    return DbError(
        tr("这个文件旁边的 %1 是符号链接、文件夹、管道或设备，而 SQLite 读这个文件时要把它当作日志来读，"
           "所以无法判断这个文件是不是本系统的数据库，也不能写入它。本程序没有使用也没有改动它们。请管理员"
           "把 %1 移走后再试。")
            .arg(companion));
}

DbError beingWritten() {
    return DbError(tr("这个文件在本程序查看它的时候正被另一个程序改写，无法判断它是不是本系统的数据库。"
                      "本程序没有使用也没有改动它。请等那个程序写完后再试。"));
}

// Whether the file system shows the same file, of the same size, last written at the same moment: what is
// known of a file read without a lock, which another program may have written meanwhile.
bool sameFileSizeAndWriteTime(const struct stat& before, const struct stat& after) {
    return before.st_ino == after.st_ino && before.st_size == after.st_size &&
           before.st_mtim.tv_sec == after.st_mtim.tv_sec && before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

} // namespace

FileLook::FileLook(const QString& file, std::optional<ExpectedFile> expected, Reading reading) {
    try {
        judge(file, expected, reading);
    } catch (...) {
        close();
        throw;
    }
}

FileLook::~FileLook() {
    close();
}

void FileLook::judge(const QString& file, const std::optional<ExpectedFile>& expected, Reading reading) {
    const QList<SqliteLog> companions = sqliteLogsBeside(file);
    if (reading == Reading::WithJournal && !companions.isEmpty()) {
        lookIntoCopy(file, companions, expected);
        return;
    }
    const QByteArray asItLies = "file:" + QFile::encodeName(file).toPercentEncoding("/") + "?immutable=1";
    const std::optional<struct stat> before = statusAt(file, Links::Follow);
    look(asItLies, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, file, expected);
    if (m_systemTables)
        return;
    // Read without a lock: a file another program wrote meanwhile may have read as damaged or foreign.
    if (const std::optional<struct stat> after = statusAt(file, Links::Follow);
        before && (!after || !sameFileSizeAndWriteTime(*before, *after)))
        throw beingWritten();
    if (!companions.isEmpty())
        lookIntoCopy(file, companions, expected);
}

void FileLook::lookIntoCopy(const QString& file, const QList<SqliteLog>& logs,
                            const std::optional<ExpectedFile>& expected) {
    close();
    m_code = 0;
    m_words.clear();
    const QString companions = logNames(logs);
    for (const SqliteLog& log : logs)
        if (const std::optional<struct stat> status =
                statusAt(QFileInfo(file).dir().filePath(log.name), Links::Keep);
            status && !S_ISREG(status->st_mode))
            throw companionNoFile(log.name);
    const QString temporary = temporaryFolder();
    const QString folderName = QStringLiteral("%1%2-XXXXXX").arg(lookPrefix).arg(::getpid());
    // Refused before a byte is copied: SQLite opens the copy by the path of the folder without links.
    const QString resolved = sqlitePath(temporary);
    const QString opened = resolved.isEmpty() ? temporary : resolved;
    const qsizetype pathLength =
        QFile::encodeName(QDir(opened).filePath(folderName + u'/' + copyName)).size();
    if (pathLength > longestSqlitePath())
        throw cannotJudge(companions, folderPathTooLong(opened, pathLength));
    QByteArray folder = QFile::encodeName(QDir(temporary).filePath(folderName));
    if (!::mkdtemp(folder.data()))
        throw cannotJudge(companions, fileWriteFailure(temporary, errno, WritePlace::DatabaseFolder));
    m_folder = QFile::decodeName(folder);
    m_locked = Descriptor(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_locked.isOpen())
        throw cannotJudge(companions, fileReadFailure(m_folder, errno));
    // Where the file system keeps no such lock, the process's number alone keeps the folder from removal.
    lockBytes(m_locked.get(), F_RDLCK, 0, 1);
    const QString copy = QDir(m_folder).filePath(copyName);
    try {
        copyWithCompanions(file, copy, expected ? std::optional(expected->identity) : std::nullopt);
    } catch (const FileKeptChanging&) {
        throw beingWritten();
    } catch (const FileReplaced&) {
        throw;
    } catch (const DbError& failure) {
        throw cannotJudge(companions, failure.description());
    }
    const QByteArray name = QFile::encodeName(copy);
    // Locked for this connection alone, SQLite keeps a log's index in memory rather than in a file beside.
    if (sqlite3_open_v2(name.constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_handle, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw cannotJudge(companions, databaseWriteFailure(m_folder, m_handle, WritePlace::DatabaseFolder));
    look({}, 0, copy, std::nullopt);
    // Only what the file holds makes it no database or a damaged one; anything else failed in the copy's
    // folder.
    if (!isReadable() && !isNoDatabase() && !isDamaged())
        throw cannotJudge(companions, databaseWriteFailure(m_folder, m_handle, WritePlace::DatabaseFolder));
}

void FileLook::close() {
    sqlite3_close_v2(std::exchange(m_handle, nullptr));
    if (m_locked.isOpen()) {
        removeWithCompanions(copyName, m_locked.get());
        m_locked.close();
    }
    if (!m_folder.isEmpty())
        ::rmdir(QFile::encodeName(std::exchange(m_folder, QString())).constData());
}

bool FileLook::isNoDatabase() const {
    return (m_code & 0xff) == SQLITE_NOTADB;
}

bool FileLook::isDamaged() const {
    return (m_code & 0xff) == SQLITE_CORRUPT;
}

QString FileLook::failure() const {
    return failureDescription(m_code, m_words);
}

Connection FileLook::connection() const {
    return asConnection(m_handle);
}

void FileLook::look(const QByteArray& name, int flags, const QString& file,
                    const std::optional<ExpectedFile>& expected) {
    int opened = SQLITE_OK;
    if (!m_handle) {
        const auto opening = [&] { opened = sqlite3_open_v2(name.constData(), &m_handle, flags, nullptr); };
        if (expected) {
            if (!openedOnlyIfExpected(file, *expected, opening))
                throw FileReplaced();
        } else {
            opening();
        }
    }
    // Read through the file system, never mapped into memory: another program may change or shorten the
    // file meanwhile. A table whose definition a write cut short left pointing past the end of the file as
    // it lies leaves the other tables to be read: SQLite, told the schema may be written, reads the
    // definitions it can.
    if (opened == SQLITE_OK)
        opened = sqlite3_exec(m_handle,
                              "PRAGMA mmap_size = 0; PRAGMA writable_schema = ON; "
                              "SELECT count(*) FROM sqlite_master",
                              nullptr, nullptr, nullptr);
    if (opened != SQLITE_OK) {
        m_code = sqlite3_extended_errcode(m_handle);
        m_words = QString::fromUtf8(sqlite3_errmsg(m_handle));
        return;
    }
    try {
        m_systemTables = isSystemDatabase(asConnection(m_handle));
    } catch (const DbError&) {
        m_code = sqlite3_extended_errcode(m_handle);
        m_words = QString::fromUtf8(sqlite3_errmsg(m_handle));
    }
}

void removeLeftLooks() {
    static const QRegularExpression lookName(QStringLiteral("^%1(\\d+)-[A-Za-z0-9]{6}$").arg(lookPrefix));
    const QString path = temporaryFolder();
    const Descriptor temporary(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!temporary.isOpen())
        return;
    for (const QString& name :
         QDir(path).entryList({lookPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = lookName.match(name);
        if (!match.hasMatch())
            continue;
        const QByteArray entry = QFile::encodeName(name);
        const Descriptor folder(
            ::openat(temporary.get(), entry.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        const pid_t maker = pid_t(match.captured(1).toLongLong());
        // Only a folder of this user's whose program is gone: one at work is never taken from under it.
        if (!folder.isOpen() || ::fstat(folder.get(), &status) != 0 || status.st_uid != ::geteuid() ||
            maker <= 0 || ::kill(maker, 0) == 0 || errno != ESRCH)
            continue;
        // Nor one another program holds, a program of another process namespace whose number says nothing
        // here.
        if (!bytesFree(folder.get(), F_WRLCK, 0, 1))
            continue;
        removeWithCompanions(copyName, folder.get());
        ::unlinkat(temporary.get(), entry.constData(), AT_REMOVEDIR); // a folder holding anything else stays
    }
}

} // namespace db
