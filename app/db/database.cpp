#include "app/db/database.h"

#include "app/db/databasefile.h"
#include "app/db/databaselock.h"
#include "app/db/dberror.h"
#include "app/db/sql.h"
#include "app/db/sqlfunctions.h"
#include "app/db/tablenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {
namespace {

sqlite3* g_connection = nullptr;
QString g_path;
// The file the connection opened, whatever takes its name later.
dev_t g_device = 0;
ino_t g_inode = 0;
// Whether the database lacks the program's own tables, which it could not take when it was opened.
bool g_ownTablesMissing = false;

bool fileAt(const QString& path, struct stat& status) {
    return ::stat(QFile::encodeName(path).constData(), &status) == 0;
}

// The tables of the file connection has open, by lower-case name.
QSet<QString> tablesOf(sqlite3* connection) {
    const QStringList names = columnValues(
        connection, QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table'"));
    return QSet<QString>(names.cbegin(), names.cend());
}

// The tables of wanted that are not among held (lower-case names).
QStringList missingFrom(const QSet<QString>& held, const QStringList& wanted) {
    QStringList missing;
    for (const QString& table : wanted)
        if (!held.contains(table.toLower()))
            missing << table;
    return missing;
}

QStringList ownTablesMissing(sqlite3* connection) {
    const QSet<QString> held = tablesOf(connection);
    // A file without the supplied tables is no database of this system and is left as it is.
    if (!systemTablesMissing(held).isEmpty())
        return {};
    return missingFrom(held, tables::ownTables());
}

// A database made before the program's tables of its own gets them, as the supplied schema defines
// them, all in one transaction. The write lock is taken only when one is missing, so a file that has
// them all opens without writing.
void addOwnTables(sqlite3* connection) {
    if (ownTablesMissing(connection).isEmpty())
        return;
    const auto run = [connection](const QString& sql) { Statement(connection, sql).exec(); };
    run(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Read again under the lock: another program may have added them meanwhile.
        for (const QString& table : ownTablesMissing(connection))
            run(suppliedTableDefinition(table));
        run(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Whether SQLite can write the database connection has open: it opened the file to write, and the folder
// it keeps the file's journal in (beside the file a link leads to) takes a new file.
bool canWrite(sqlite3* connection) {
    const QFileInfo file(QFile::decodeName(sqlite3_db_filename(connection, "main")));
    return sqlite3_db_readonly(connection, "main") == 0 &&
           ::access(QFile::encodeName(file.absolutePath()).constData(), W_OK | X_OK) == 0;
}

// Writes the database of from into the earlier copy at file, in place (copyDatabaseInto); false, with
// nothing written, when SQLite cannot read the file as a database (a copy torn off, or only begun), which
// is then no copy worth keeping. check is asked first; a file that refuses the write (read-only, made
// unchangeable) is said as such, as SQLite would open it only to read and say no more than that.
bool writtenInPlace(sqlite3* from, const QString& file, const QString& said, const EarlierCopyCheck& check) {
    if (::access(QFile::encodeName(file).constData(), W_OK) != 0)
        throw DbError(fileWriteFailure(said, errno));
    sqlite3* copy = nullptr;
    const int opened =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    // Closed before the caller's lock goes: closing the lock's descriptor drops SQLite's locks on the file.
    const auto closing = qScopeGuard([copy] { sqlite3_close(copy); });
    if (opened != SQLITE_OK)
        throw DbError(databaseWriteFailure(said, copy));
    sqlite3_busy_timeout(copy, 5000);
    if (sqlite3_exec(copy, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_errcode(copy);
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            return false;
        throw DbError(databaseWriteFailure(said, copy));
    }
    if (check)
        check(copy);
    copyDatabaseInto(from, copy, said);
    return true;
}

} // namespace

QStringList systemTablesMissing(const QSet<QString>& tablesHeld) {
    return missingFrom(tablesHeld, tables::all());
}

bool isSystemDatabase(sqlite3* connection) {
    return systemTablesMissing(tablesOf(connection)).isEmpty();
}

QString Database::defaultPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
}

void Database::open(const QString& path) {
    close();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(QCoreApplication::translate("db", "文件不存在")); // the caller names the file

    sqlite3* connection = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file fails, and SQLite makes no empty one in its place. The
    // connection serves one thread: SQLite keeps no mutex round each call.
    const int opened = sqlite3_open_v2(QFile::encodeName(info.absoluteFilePath()).constData(), &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto closing = qScopeGuard([connection] { sqlite3_close_v2(connection); });
    if (opened != SQLITE_OK)
        throw DbError(failureDescription(opened, QString::fromUtf8(sqlite3_errmsg(connection))));
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_busy_timeout(connection, 5000);
    registerSqlFunctions(connection);
    // Reading the schema proves the file is a database and not merely a file of that name.
    Statement(connection, QStringLiteral("SELECT count(*) FROM sqlite_master")).exec();
    // A stock room's tables fit in memory; a larger page cache keeps posting off the disk.
    sqlite3_exec(connection, "PRAGMA cache_size = -32000", nullptr, nullptr, nullptr);
    // A file the program may only read opens without them: the journal of open entries reads none there,
    // and every write is refused with the file's reason before it begins (checkFileInPlace), which adds
    // them first once the file can be written.
    const bool withoutOwnTables = !canWrite(connection) && !ownTablesMissing(connection).isEmpty();
    if (!withoutOwnTables)
        addOwnTables(connection);
    struct stat file {};
    if (!fileAt(info.absoluteFilePath(), file))
        throw DbError(QCoreApplication::translate("db", "文件不存在"));
    closing.dismiss();
    g_connection = connection;
    g_path = info.absoluteFilePath();
    g_device = file.st_dev;
    g_inode = file.st_ino;
    g_ownTablesMissing = withoutOwnTables;
}

void Database::close() {
    // A statement still prepared on the connection ends it when the statement is finalized.
    sqlite3_close_v2(std::exchange(g_connection, nullptr));
    g_path.clear();
}

bool Database::isOpen() {
    return g_connection != nullptr;
}

QString Database::path() {
    return g_path;
}

void Database::checkFileInPlace() {
    if (g_path.isEmpty())
        return;
    struct stat now {};
    if (!fileAt(g_path, now) || now.st_dev != g_device || now.st_ino != g_inode)
        throw DbError(QCoreApplication::translate(
                          "db", "数据库文件 %1 已在本程序之外被替换、移走或删除，这次操作没有保存。"
                                "请退出并重新启动本程序。")
                          .arg(QDir::toNativeSeparators(g_path)));
    // A name given to the file while the program runs: a kill in the middle of this write would leave the
    // journal beside one name only, as at the start (checkSingleName).
    if (now.st_nlink > 1)
        throw DbError(QCoreApplication::translate("db", "无法写入 %1，这次操作没有保存：%2")
                          .arg(QDir::toNativeSeparators(g_path), secondNamesReason(now.st_nlink)));
    if (::access(QFile::encodeName(g_path).constData(), W_OK) != 0)
        throw DbError(fileWriteFailure(g_path, errno, WritePlace::DatabaseFolder));
    // Opened when it could only be read, the file stays so to the connection (and the program's lock on it
    // shared) until the program starts again.
    if (sqlite3_db_readonly(g_connection, "main") == 1)
        throw DbError(QCoreApplication::translate("db",
                                                  "本程序启动时只能读取数据库文件 %1，这次运行中不能写入，"
                                                  "这次操作没有保存。请退出并重新启动本程序。")
                          .arg(QDir::toNativeSeparators(g_path)));
    if (g_ownTablesMissing) {
        addOwnTables(g_connection);
        g_ownTablesMissing = false;
    }
}

sqlite3* Database::handle() {
    if (!g_connection)
        throw DbError(QCoreApplication::translate("db", "数据库没有打开"));
    return g_connection;
}

void Database::snapshotTo(const QString& target, const EarlierCopyCheck& check) {
    const auto refused = [](const char* text) {
        return RefusedCopyTarget(QCoreApplication::translate("db", text));
    };
    const auto refusedName = [&](const char* text) {
        return RefusedCopyTarget(
            QCoreApplication::translate("db", text).arg(QDir::toNativeSeparators(target)));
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
        // it while it is written.
        const DatabaseLock lock(file);
        if (!lock.isHeld())
            throw refusedName("%1 是另一个正在运行的本系统程序的数据库，不能用来保存副本，请另选文件名。");
        if (writtenInPlace(handle(), file, target, check))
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

void Database::writeCopy(const QString& file, const QString& said, WritePlace place) {
    try {
        // It writes the copy, not the database: no check that the database file is still in its place.
        Statement(handle(), QStringLiteral("VACUUM INTO ?")).exec({file});
    } catch (const DbError&) {
        // A target that fills up or fails is said as the target's failure, not the database's.
        const QString reason = databaseWriteFailure(said, handle(), place);
        ::unlink(QFile::encodeName(file).constData());
        throw DbError(reason);
    }
}

} // namespace db
