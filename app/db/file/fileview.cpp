#include "app/db/file/fileview.h"

#include "app/db/copies/companioncopy.h"
#include "app/db/file/expectedopen.h"
#include "app/db/file/filekind.h"
#include "app/db/file/sqlitecompanions.h"
#include "app/db/file/systemschema.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sqlitehandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// A private copy's name in the temporary folder: the program's mark, the process that made it, and six
// letters or digits of its own.
const QString viewPrefix = QStringLiteral("stockroom-look-");

// The folder the private copies are made in: the one the environment names (TMPDIR), as it is named, a
// missing one included, or else /tmp.
QString temporaryFolder() {
    const QString named = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(named.isEmpty() ? QStringLiteral("/tmp") : named);
}

// Why the file at path, whose companions are those named, could not be judged: what stood in the way.
DbError cannotJudge(const QStringList& companions, const QString& reason) {
    return DbError(
        tr("按这个文件现在的样子读不出本系统的数据表，而它旁边留有一次没有完成的写入的日志（%1）；"
           "要判断它是不是本系统的数据库，需要在临时文件夹中复制一份来查看，但复制没有成功：%2"
           "本程序没有使用也没有改动这个文件和它的日志。请处理好上面的问题后再试（也可以用环境变量 "
           "TMPDIR 指定另一个临时文件夹）。")
            .arg(companions.join(QStringLiteral("、")), reason));
}

// Whether SQLite failed for want of room where it wrote: it keeps no error number for a full disk, and one
// met sizing a log's index comes as an input/output error with the system's.
bool outOfRoom(sqlite3* handle) {
    const int code = sqlite3_errcode(handle);
    const int systemError = sqlite3_system_errno(handle);
    return code == SQLITE_FULL || (code == SQLITE_IOERR && (systemError == ENOSPC || systemError == EDQUOT));
}

} // namespace

FileView::FileView(const QString& path, std::optional<FileIdentity> expected) {
    const QString file = QFileInfo(path).absoluteFilePath();
    look("file:" + QFile::encodeName(file).toPercentEncoding("/") + "?immutable=1",
         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, QFile::encodeName(file), expected);
    const QStringList companions = sqliteLogsBeside(path);
    if (m_systemTables || companions.isEmpty())
        return;
    close();
    m_code = 0;
    m_words.clear();
    const QString folder = temporaryFolder();
    QByteArray name = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral("%1%2-XXXXXX").arg(viewPrefix).arg(::getpid())));
    const int reserved = ::mkstemp(name.data());
    if (reserved < 0)
        throw cannotJudge(companions, fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
    ::close(reserved);
    ::unlink(name.constData());
    try {
        copyWithCompanions(path, QFile::decodeName(name));
    } catch (const DbError& failure) {
        throw cannotJudge(companions, failure.description());
    }
    m_copy = QFile::decodeName(name);
    if (!look(name, SQLITE_OPEN_READWRITE, name, std::nullopt)) {
        close();
        throw cannotJudge(companions, fileWriteFailure(folder, ENOSPC, WritePlace::DatabaseFolder));
    }
}

FileView::~FileView() {
    close();
}

void FileView::close() {
    sqlite3_close(std::exchange(m_handle, nullptr));
    if (!m_copy.isEmpty())
        removeWithCompanions(std::exchange(m_copy, QString()));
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

bool FileView::look(const QByteArray& name, int flags, const QByteArray& file,
                    std::optional<FileIdentity> expected) {
    int opened = SQLITE_OK;
    const auto opening = [&] { opened = sqlite3_open_v2(name.constData(), &m_handle, flags, nullptr); };
    if (expected) {
        if (!openedOnlyIfExpected(file, *expected, opening)) {
            close();
            throw DbError(replacedWhileOpeningReason());
        }
    } else {
        opening();
    }
    // A table whose definition a write cut short left pointing past the end of the file as it lies leaves
    // the other tables to be read: SQLite, told the schema may be written, reads the definitions it can.
    if (opened == SQLITE_OK)
        opened = sqlite3_exec(m_handle, "PRAGMA writable_schema = ON; SELECT count(*) FROM sqlite_master",
                              nullptr, nullptr, nullptr);
    if (opened != SQLITE_OK) {
        if (outOfRoom(m_handle))
            return false;
        m_code = sqlite3_extended_errcode(m_handle);
        m_words = QString::fromUtf8(sqlite3_errmsg(m_handle));
        return true;
    }
    m_systemTables = isSystemDatabase(asConnection(m_handle));
    return true;
}

void removeLeftViews() {
    static const QRegularExpression viewName(
        QStringLiteral("^%1(\\d+)-[A-Za-z0-9]{6}(-journal|-wal|-shm)?$").arg(viewPrefix));
    const QDir folder(temporaryFolder());
    for (const QString& name :
         folder.entryList({viewPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = viewName.match(name);
        if (!match.hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat status {};
        const pid_t maker = pid_t(match.captured(1).toLongLong());
        // Only a copy of this user's, whose program is gone: one at work is never taken from under it.
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
            status.st_uid == ::geteuid() && maker > 0 && ::kill(maker, 0) != 0 && errno == ESRCH)
            ::unlink(path.constData());
    }
}

} // namespace db
