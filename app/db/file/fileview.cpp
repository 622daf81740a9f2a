#include "app/db/file/fileview.h"

#include "app/db/file/companioncopy.h"
#include "app/db/file/descriptor.h"
#include "app/db/file/expectedopen.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/sqlitecompanions.h"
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
const QString viewPrefix = QStringLiteral("stockroom-look-");
const QString copyName = QStringLiteral("look.mdb");

// The folder the private copies are made in: the one the environment names (TMPDIR) when it names one by
// its full path, a missing one included (never one relative to the working folder), or else /tmp.
QString temporaryFolder() {
    const QString named = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(QDir::isAbsolutePath(named) ? named : QStringLiteral("/tmp"));
}

// Takes or asks after (F_OFD_GETLK) the lock of a view's private folder on descriptor.
bool folderLock(int descriptor, int command, short type, struct flock& range) {
    range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_len = 1;
    return ::fcntl(descriptor, command, &range) == 0;
}

// Why the file, with those companions beside it, could not be judged in a private copy: what stood in the
// way.
DbError cannotJudge(const QStringList& companions, const QString& reason) {
    return DbError(
        tr("这个文件旁边有日志文件（%1），SQLite 读它时要用上这些日志；要判断它是不是本系统的数据库，"
           "需要在临时文件夹中连同日志复制一份来查看，但复制没有成功："
           "%2本程序没有使用也没有改动这个文件和它的日志。请处理好上面的问题后再试（也可以用环境变量 "
           "TMPDIR 指定另一个临时文件夹）。")
            .arg(companions.join(QStringLiteral("、")), reason));
}

// The longest path of a database file SQLite opens: the path of its rollback journal, the file's path
// with "-journal", must fit in what its file system takes for a name.
qsizetype longestSqlitePath() {
    return sqlite3_vfs_find(nullptr)->mxPathname - qsizetype(std::strlen("-journal"));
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

// SQLite's shared lock on a file, as a connection that reads it takes it on the bytes SQLite's file system
// locks (a read lock on its pending byte and on the readers' range past it), here on the open file
// description of descriptor and released with the object. A program writing the file through SQLite holds
// those bytes for writing while it changes the file, so while the lock is held the file stays as it is; it is
// not held while such a program is at work.
class SqliteReadLock {
public:
    explicit SqliteReadLock(int descriptor) : m_descriptor(descriptor) {
        m_held = lockBytes(F_RDLCK, pendingByte, 1) && lockBytes(F_RDLCK, readersByte, readersBytes);
    }
    ~SqliteReadLock() {
        lockBytes(F_UNLCK, pendingByte, 1);
        lockBytes(F_UNLCK, readersByte, readersBytes);
    }
    SqliteReadLock(const SqliteReadLock&) = delete;
    SqliteReadLock& operator=(const SqliteReadLock&) = delete;
    bool isHeld() const { return m_held; }

private:
    static constexpr off_t pendingByte = 0x40000000;
    static constexpr off_t readersByte = pendingByte + 2;
    static constexpr off_t readersBytes = 510;

    bool lockBytes(short type, off_t start, off_t length) const {
        struct flock range {};
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_start = start;
        range.l_len = length;
        return ::fcntl(m_descriptor, F_OFD_SETLK, &range) == 0;
    }

    int m_descriptor;
    bool m_held = false;
};

} // namespace

FileView::FileView(const QString& path, std::optional<HeldFile> expected, Reading reading) {
    try {
        judge(path, expected, reading);
    } catch (...) {
        close();
        throw;
    }
}

FileView::~FileView() {
    close();
}

void FileView::judge(const QString& path, const std::optional<HeldFile>& expected, Reading reading) {
    const QString file = QFileInfo(path).absoluteFilePath();
    const QStringList companions = sqliteLogsBeside(path);
    if (reading == Reading::WithJournal && !companions.isEmpty()) {
        lookIntoCopy(path, companions, expected);
        return;
    }
    const QByteArray asItLies = "file:" + QFile::encodeName(file).toPercentEncoding("/") + "?immutable=1";
    if (reading == Reading::UnderLock) {
        const SqliteReadLock locked(expected ? expected->descriptor : -1);
        if (!locked.isHeld()) {
            m_code = SQLITE_BUSY;
            m_words = QStringLiteral("database is locked");
            return;
        }
        look(asItLies, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, file, expected);
        return;
    }
    struct stat before {};
    struct stat after {};
    const bool seen = ::stat(QFile::encodeName(file).constData(), &before) == 0;
    look(asItLies, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, file, expected);
    if (m_systemTables)
        return;
    // Read without a lock: a file another program wrote meanwhile may have read as damaged or foreign.
    if (seen && (::stat(QFile::encodeName(file).constData(), &after) != 0 ||
                 !sameFileSizeAndWriteTime(before, after)))
        throw beingWritten();
    if (!companions.isEmpty())
        lookIntoCopy(path, companions, expected);
}

void FileView::lookIntoCopy(const QString& path, const QStringList& companions,
                            const std::optional<HeldFile>& expected) {
    close();
    m_code = 0;
    m_words.clear();
    const QString temporary = temporaryFolder();
    const QString folderName = QStringLiteral("%1%2-XXXXXX").arg(viewPrefix).arg(::getpid());
    // Refused before a byte is copied: SQLite opens the copy by the path of the folder without links.
    const QString canonical = QFileInfo(temporary).canonicalFilePath();
    const QString opened = canonical.isEmpty() ? temporary : canonical;
    const qsizetype pathLength =
        QFile::encodeName(QDir(opened).filePath(folderName + u'/' + copyName)).size();
    if (pathLength > longestSqlitePath())
        throw cannotJudge(companions, folderPathTooLong(opened, pathLength));
    QByteArray folder = QFile::encodeName(QDir(temporary).filePath(folderName));
    if (!::mkdtemp(folder.data()))
        throw cannotJudge(companions, fileWriteFailure(temporary, errno, WritePlace::DatabaseFolder));
    m_folder = QFile::decodeName(folder);
    struct flock range {};
    m_folderLock = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderLock < 0)
        throw cannotJudge(companions, fileReadFailure(m_folder, errno));
    // Where the file system keeps no such lock, the process's number alone keeps the folder from removal.
    folderLock(m_folderLock, F_OFD_SETLK, F_RDLCK, range);
    const QString copy = QDir(m_folder).filePath(copyName);
    try {
        copyWithCompanions(path, copy, expected ? std::optional(expected->identity) : std::nullopt);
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

void FileView::close() {
    sqlite3_close_v2(std::exchange(m_handle, nullptr));
    if (m_folderLock >= 0) {
        removeWithCompanions(copyName, m_folderLock);
        ::close(std::exchange(m_folderLock, -1));
    }
    if (!m_folder.isEmpty())
        ::rmdir(QFile::encodeName(std::exchange(m_folder, QString())).constData());
}

bool FileView::isNoDatabase() const {
    return (m_code & 0xff) == SQLITE_NOTADB;
}

bool FileView::isDamaged() const {
    return (m_code & 0xff) == SQLITE_CORRUPT;
}

QString FileView::failure() const {
    return failureDescription(m_code, m_words);
}

Connection FileView::connection() const {
    return asConnection(m_handle);
}

void FileView::look(const QByteArray& name, int flags, const QString& file,
                    const std::optional<HeldFile>& expected) {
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

void removeLeftViews() {
    static const QRegularExpression viewName(QStringLiteral("^%1(\\d+)-[A-Za-z0-9]{6}$").arg(viewPrefix));
    const QString path = temporaryFolder();
    const Descriptor temporary(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!temporary.isOpen())
        return;
    for (const QString& name :
         QDir(path).entryList({viewPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = viewName.match(name);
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
        struct flock range {};
        if (!folderLock(folder.get(), F_OFD_GETLK, F_WRLCK, range) || range.l_type != F_UNLCK)
            continue;
        removeWithCompanions(copyName, folder.get());
        ::unlinkat(temporary.get(), entry.constData(), AT_REMOVEDIR); // a folder holding anything else stays
    }
}

} // namespace db
