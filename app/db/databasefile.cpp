#include "app/db/databasefile.h"

#include "app/db/database.h"
#include "app/db/dberror.h"
#include "app/db/tablenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>

namespace db {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("db", text);
}

// One file under two names (a link, a mount, another spelling of the path).
bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// A read-only look into a file that may be anything; closed when it goes out of scope.
class ForeignFile {
public:
    explicit ForeignFile(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_handle, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            refuse();
    }
    ~ForeignFile() { sqlite3_close(m_handle); }
    ForeignFile(const ForeignFile&) = delete;
    ForeignFile& operator=(const ForeignFile&) = delete;

    // The first column of every row of sql; a file that is no database fails here.
    QStringList column(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr) != SQLITE_OK)
            refuse();
        QStringList values;
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        if (step != SQLITE_DONE)
            refuse();
        return values;
    }

    [[noreturn]] static void refuse() {
        throw NotStockroomFile(tr("所选文件不是本系统的数据库，不能恢复。"));
    }

private:
    sqlite3* m_handle = nullptr;
};

// Copies source, byte for byte, to a new file in folder; returns its name.
QString copyBeside(const QString& source, const QString& folder) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        throw DbError(tr("无法读取 %1：%2").arg(QDir::toNativeSeparators(source), input.errorString()));
    QTemporaryFile output(QDir(folder).filePath(Database::fileName() + QStringLiteral(".XXXXXX")));
    output.setAutoRemove(false);
    if (!output.open())
        throw DbError(tr("无法写入 %1：%2").arg(QDir::toNativeSeparators(folder), output.errorString()));
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(1 << 20);
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError) {
            output.remove();
            throw DbError(tr("无法读取 %1：%2").arg(QDir::toNativeSeparators(source), input.errorString()));
        }
        if (output.write(chunk) != chunk.size()) {
            const QString reason = output.errorString();
            output.remove();
            throw DbError(tr("无法写入 %1：%2").arg(QDir::toNativeSeparators(folder), reason));
        }
    }
    output.close();
    return output.fileName();
}

void replaceFile(const QString& from, const QString& to) {
    // The new file was made private to this user; the database keeps the access it had, so whoever
    // could read it (another clerk's account, the backup job) still can after a restore.
    if (QFile::exists(to))
        QFile::setPermissions(from, QFile::permissions(to));
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw DbError(tr("无法写入 %1").arg(QDir::toNativeSeparators(to)));
}

} // namespace

bool isDatabaseFile(const QString& path) {
    if (Database::path().isEmpty())
        return false;
    const QString target = QFileInfo(path).absoluteFilePath();
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                  QStringLiteral("-shm"), QStringLiteral("-lock")}) {
        const QString name = Database::path() + suffix;
        if (target == name || sameFile(target, name))
            return true;
    }
    return false;
}

void checkStockroomFile(const QString& path) {
    const ForeignFile file(path);
    const QStringList integrity = file.column("PRAGMA integrity_check");
    if (integrity != QStringList{QStringLiteral("ok")})
        throw NotStockroomFile(tr("所选数据库文件已损坏，不能恢复。"));
    QSet<QString> present;
    for (const QString& table : file.column("SELECT name FROM sqlite_master WHERE type = 'table'"))
        present.insert(table.toLower());
    QStringList missing;
    for (const QString& table : tables::all())
        if (!present.contains(table.toLower()))
            missing << table;
    if (missing.size() == tables::all().size())
        ForeignFile::refuse();
    if (!missing.isEmpty())
        throw NotStockroomFile(
            tr("所选文件缺少本系统的数据表（%1），不能恢复。").arg(missing.join(QStringLiteral("、"))));
}

void restoreDatabase(const QString& source, const QString& keptCopy) {
    const QString database = Database::path();
    const QString copy = copyBeside(source, QFileInfo(database).absolutePath());
    try {
        checkStockroomFile(copy);
        Database::snapshotTo(keptCopy);
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
    Database::close();
    bool replaced = false;
    try {
        replaceFile(copy, database);
        replaced = true;
        Database::open(database);
    } catch (const DbError&) {
        // The system runs on with the data it had: the kept copy goes back in place if need be.
        if (replaced)
            replaceFile(copyBeside(keptCopy, QFileInfo(database).absolutePath()), database);
        else
            QFile::remove(copy);
        Database::open(database);
        throw;
    }
}

} // namespace db
