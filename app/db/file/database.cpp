#include "app/db/file/database.h"

#include "app/db/file/descriptor.h"
#include "app/db/file/expectedopen.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/filekind.h"
#include "app/db/file/newfile.h"
#include "app/db/file/singlename.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/file/systemschema.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/sqlfunctions.h"
#include "app/db/statements/sqlitehandle.h"
#include "app/db/statements/tablenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {
namespace {

sqlite3* g_connection = nullptr;
DatabaseNames g_names;
FileIdentity g_file;
// Whether the database lacks the program's own tables, which it could not take when it was opened.
bool g_ownTablesMissing = false;

// A database made before the program's tables of its own gets them, as the supplied schema defines
// them, all in one transaction. The write lock is taken only when one is missing, so a file that has
// them all opens without writing.
void addOwnTables(sqlite3* connection) {
    if (ownTablesMissing(asConnection(connection)).isEmpty())
        return;
    const auto run = [connection](const QString& sql) { Statement(asConnection(connection), sql).exec(); };
    run(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Read again under the lock: another program may have added them meanwhile.
        for (const QString& table : ownTablesMissing(asConnection(connection)))
            run(suppliedTableDefinition(table));
        run(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The folder SQLite keeps the journal of the database connection has open in: beside the file a link
// leads to.
QString journalFolder(sqlite3* connection) {
    return QFileInfo(QFile::decodeName(sqlite3_db_filename(connection, "main"))).absolutePath();
}

// Why the journal or log that a write cut short left beside the database file, which connection has open,
// keeps the file from being read: the folder SQLite keeps them in refuses their removal, said as the
// folder's reason, as a write is; empty when nothing lies beside it or the folder takes it. SQLite puts the
// file back whole from a journal before it removes it: a failed removal leaves the file whole.
QString unfinishedWriteRefusal(const QString& file, sqlite3* connection) {
    const QList<SqliteLog> left = sqliteLogsBeside(file);
    const QString folder = journalFolder(connection);
    const int refusal = left.isEmpty() ? 0 : folderRefusal(folder);
    if (refusal == 0)
        return {};
    const QString names = logNames(left);
    const QString reason = fileWriteFailure(folder, refusal, WritePlace::DatabaseFolder);
    if (sqlite3_extended_errcode(connection) == SQLITE_IOERR_DELETE)
        return tr("数据库文件旁的日志文件（%1）记录着一次没有完成的写入，数据库文件已经按它恢复成"
                  "那次写入之前的完整内容，但无法删除这个日志文件：%2"
                  "该文件夹可以写入后重新启动本程序，本程序会删除它。")
            .arg(names, reason);
    return tr("数据库文件旁留有日志文件（%1），要先用它把数据库文件恢复完整才能使用，但%2"
              "不要删除那个日志文件，否则数据会损坏。")
        .arg(names, reason);
}

// Whether SQLite can write the database connection has open: it opened the file to write, and the folder
// it keeps the file's journal in takes a new file.
bool canWrite(sqlite3* connection) {
    return sqlite3_db_readonly(connection, "main") == 0 && folderRefusal(journalFolder(connection)) == 0;
}

} // namespace

QString Database::defaultPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
}

void Database::open(const QString& given, std::optional<ExpectedFile> expected) {
    open(resolveDatabaseNames(given), expected);
}

void Database::open(const DatabaseNames& names, std::optional<ExpectedFile> expected) {
    close();
    const QString& path = names.file;
    const std::optional<struct stat> found = statusAt(path, Links::Follow);
    if (!found)
        throw DbError(missingFileReason(names.name));
    if (!S_ISREG(found->st_mode))
        throw DbError(notRegularFileReason());
    const ExpectedFile file = expected.value_or(ExpectedFile(FileIdentity::of(*found)));
    if (FileIdentity::of(*found) != file.identity)
        throw FileReplaced();

    sqlite3* connection = nullptr;
    int opened = SQLITE_OK;
    // Without SQLITE_OPEN_CREATE a missing file fails, and SQLite makes no empty one in its place. The
    // connection serves one thread: SQLite keeps no mutex round each call.
    const bool openedTheFile = openedOnlyIfExpected(path, file, [&] {
        opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &connection,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    });
    auto closing = qScopeGuard([connection] { sqlite3_close_v2(connection); });
    // Nothing of another file has been read, and no journal beside it rolled back.
    if (!openedTheFile)
        throw FileReplaced();
    if (opened != SQLITE_OK)
        throw DbError(failureDescription(opened, QString::fromUtf8(sqlite3_errmsg(connection))));
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_busy_timeout(connection, 5000);
    registerSqlFunctions(connection);
    watchTransactionStarts(connection);
    // Reading the schema proves the file is a database and not merely a file of that name; it rolls back
    // the journal a write cut short left beside it, or takes in its log. SQLite finds that journal by the
    // name: a file put at it with its journal meanwhile has had that journal played into the file held, and
    // removed, which nothing here can keep from happening; it is said as such, not as damage.
    const auto replaced = [&] { return identityAt(path, Links::Follow) != file.identity; };
    try {
        Statement(asConnection(connection), QStringLiteral("SELECT count(*) FROM sqlite_master")).exec();
    } catch (const DbError&) {
        if (replaced())
            throw FileReplaced(FileReplaced::When::AtFirstRead);
        if (const QString refusal = unfinishedWriteRefusal(path, connection); !refusal.isEmpty())
            throw DbError(refusal);
        throw;
    }
    if (replaced())
        throw FileReplaced(FileReplaced::When::AtFirstRead);
    // A stock room's tables fit in memory; a larger page cache keeps posting off the disk.
    sqlite3_exec(connection, "PRAGMA cache_size = -32000", nullptr, nullptr, nullptr);
    // A file the program may only read opens without them: the journal of open entries reads none there,
    // and every write is refused with the file's reason before it begins (prepareWrite), which adds
    // them first once the file can be written.
    const bool writable = canWrite(connection);
    const bool withoutOwnTables = !writable && !ownTablesMissing(asConnection(connection)).isEmpty();
    if (!withoutOwnTables)
        addOwnTables(connection);
    // The program's own journal mode, the rollback journal, on a database of this system it can write: one
    // switched to WAL by hand would keep what is confirmed in its log after the program ends. Setting it
    // takes the log into the file and removes it.
    if (writable && isSystemDatabase(asConnection(connection)))
        Statement(asConnection(connection), QStringLiteral("PRAGMA journal_mode = DELETE")).exec();
    closing.dismiss();
    g_connection = connection;
    g_names = names;
    g_file = file.identity;
    g_ownTablesMissing = withoutOwnTables;
}

void Database::close() {
    // A statement still prepared on the connection ends it when the statement is finalized.
    sqlite3_close_v2(std::exchange(g_connection, nullptr));
    g_names = {};
    g_file = {};
}

bool Database::isOpen() {
    return g_connection != nullptr;
}

DatabaseNames Database::names() {
    return g_names;
}

FileIdentity Database::identity() {
    return g_file;
}

void Database::prepareWrite() {
    const QString& path = g_names.name;
    if (path.isEmpty())
        return;
    const std::optional<struct stat> found = statusAt(path, Links::Follow);
    if (!found || FileIdentity::of(*found) != g_file)
        throw DbError(tr("数据库文件 %1 已在本程序之外被替换、移走或删除，这次操作没有保存。"
                         "请退出并重新启动本程序。")
                          .arg(QDir::toNativeSeparators(path)));
    // A name given to the file while the program runs: a kill in the middle of this write would leave the
    // journal beside one name only, as at the start (checkSingleName).
    if (found->st_nlink > 1)
        throw DbError(tr("无法写入 %1，这次操作没有保存：%2")
                          .arg(QDir::toNativeSeparators(path), secondNamesReason(found->st_nlink)));
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
        throw DbError(fileWriteFailure(path, errno, WritePlace::DatabaseFolder));
    // The journal is made beside the file first: a folder that refuses it is said as the folder's reason,
    // not as SQLite's failure to open its journal.
    const QString folder = journalFolder(g_connection);
    if (const int refusal = folderRefusal(folder); refusal != 0)
        throw DbError(fileWriteFailure(folder, refusal, WritePlace::DatabaseFolder));
    // Opened when it could only be read, the file stays so to the connection (and the program's lock on it
    // shared) until the program starts again.
    if (sqlite3_db_readonly(g_connection, "main") == 1)
        throw DbError(tr("本程序启动时只能读取数据库文件 %1，这次运行中不能写入，"
                         "这次操作没有保存。请退出并重新启动本程序。")
                          .arg(QDir::toNativeSeparators(path)));
    if (g_ownTablesMissing) {
        addOwnTables(g_connection);
        g_ownTablesMissing = false;
    }
}

sqlite3* Database::handle() {
    if (!g_connection)
        throw DbError(tr("数据库没有打开"));
    return g_connection;
}

Connection Database::connection() {
    return Connection(handle(), true);
}

} // namespace db
