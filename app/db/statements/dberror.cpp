#include "app/db/statements/dberror.h"

#include "app/db/file/descriptor.h"
#include "app/db/statements/sqlitehandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

QString failureDescription(int code, const QString& databaseText) {
    QString sentence;
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        sentence = QStringLiteral("该编号已经存在，不能重复，请核对！");
    else if (code == SQLITE_READONLY_ROLLBACK)
        // A write cut short left its journal beside a file that may no longer be written: nothing can read
        // the file until the journal is rolled back into it, and without the journal it is torn.
        sentence =
            QStringLiteral("数据库文件有一次没有完成的写入，要用它旁边的日志文件（-journal）撤回，但该文件"
                           "现在不能写入，所以无法读取。请管理员解除该文件的只读或不可更改设置后再试；"
                           "不要删除那个日志文件，否则数据会损坏。");
    else if (code == SQLITE_READONLY_DBMOVED)
        // SQLite refuses to write a file that no longer has the name it was opened by.
        sentence = QStringLiteral("数据库文件在本程序打开它之后被移走、改名或替换，这次操作没有保存。"
                                  "请退出并重新启动本程序。");
    else {
        switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            sentence = QStringLiteral("数据库文件正被占用，这次操作没有完成，请稍后再试。");
            break;
        case SQLITE_READONLY:
            sentence = QStringLiteral(
                "数据库文件是只读的，这次操作没有保存，请让管理员检查该文件及其文件夹的写入权限。");
            break;
        case SQLITE_FULL:
            sentence = QStringLiteral("磁盘已满，这次操作没有保存，请腾出磁盘空间后再试。");
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            sentence =
                QStringLiteral("数据库文件已损坏，请停止使用本系统，并请管理员用最近的备份恢复数据库。");
            break;
        case SQLITE_CANTOPEN:
            sentence = QStringLiteral("无法打开数据库文件或它的日志文件，这次操作没有完成，请让管理员检查该文"
                                      "件及其文件夹是否存在、能否写入。");
            break;
        case SQLITE_IOERR:
            sentence = QStringLiteral("读写数据库文件时出错，这次操作没有完成，请检查磁盘或网络后再试。");
            break;
        default:
            // A fault of the file or of the program itself: the database's own words go to whoever
            // looks after the system.
            sentence = QStringLiteral("数据库出错，这次操作没有完成，请把括号中的说明告诉管理员。");
        }
    }
    return QStringLiteral("%1（%2）").arg(sentence, databaseText);
}

namespace {

// The system's own words for an error number.
QString systemText(int systemError) {
    return QString::fromLocal8Bit(std::strerror(systemError));
}

// Whether an existing file at path refuses to be written: its own mode or attributes (read-only, made
// unchangeable) stand in the way, whatever its folder allows.
bool fileRefusesWrite(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), W_OK) != 0)
        return true;
    // access() lets a file made unchangeable or append-only through; its attributes tell.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    return file.isOpen() && refusesChanges(file.get());
}

QString fileFailure(const QString& verb, const QString& path, const QString& sentence, int systemError) {
    const QString head = QStringLiteral("%1 %2").arg(verb, QDir::toNativeSeparators(path));
    if (sentence.isEmpty())
        return QStringLiteral("%1（%2）").arg(head, systemText(systemError));
    return QStringLiteral("%1：%2（%3）").arg(head, sentence, systemText(systemError));
}

} // namespace

QString fileWriteFailure(const QString& path, int systemError, WritePlace place) {
    const bool chosen = place == WritePlace::Chosen;
    QString sentence;
    switch (systemError) {
    case EROFS:
        sentence =
            chosen
                ? QStringLiteral(
                      "该位置是只读的（例如写保护的 U 盘或光盘），请解除写保护，或另选一个可以写入的文件夹。")
                : QStringLiteral("该位置是只读的（例如写保护的 U 盘或光盘），请解除写保护后再试。");
        break;
    case EACCES:
    case EPERM:
        if (fileRefusesWrite(path))
            sentence =
                chosen ? QStringLiteral("该文件是只读的或被设为不可更改，请另选文件名，或请管理员解除该文件"
                                        "的只读或不可更改设置。")
                       : QStringLiteral("该文件是只读的或被设为不可更改，请管理员解除该文件的只读或不可"
                                        "更改设置后再试。");
        else if (systemError == EPERM) // no mode keeps the superuser out: the folder's own attributes do
            sentence =
                chosen ? QStringLiteral(
                             "该文件夹不允许本程序在其中写入或替换文件（它可能被设为不可更改或只能追加，"
                             "或者只有文件的主人才能替换其中的文件），请另选一个可以写入的文件夹，或请"
                             "管理员解除这个设置。")
                       : QStringLiteral("该文件夹不允许写入新文件（它可能被设为不可更改或只能追加），请管理员"
                                        "解除这个设置后再试。");
        else
            sentence =
                chosen ? QStringLiteral("没有写入该文件夹的权限，请另选一个可以写入的文件夹，或请管理员开放"
                                        "写入权限。")
                       : QStringLiteral("没有写入该文件夹的权限，请管理员开放写入权限后再试。");
        break;
    case ENOSPC:
    case EDQUOT:
        sentence = chosen ? QStringLiteral("磁盘已满，请腾出磁盘空间，或另选一个磁盘。")
                          : QStringLiteral("磁盘已满，请腾出磁盘空间后再试。");
        break;
    case ENOENT:
        sentence = QStringLiteral("文件夹不存在，请另选一个文件夹。");
        break;
    case ENOTDIR:
        sentence = QStringLiteral("路径中有一部分不是文件夹，请另选一个文件夹。");
        break;
    case ENAMETOOLONG:
        sentence = QStringLiteral("文件名或路径太长，请换一个短一些的名字或文件夹。");
        break;
    case EIO:
        sentence = QStringLiteral("写入磁盘时出错，请检查磁盘或网络后再试。");
        break;
    default:
        break;
    }
    return fileFailure(QStringLiteral("无法写入"), path, sentence, systemError);
}

QString fileReadFailure(const QString& path, int systemError) {
    QString sentence;
    switch (systemError) {
    case ENOENT:
        sentence = QStringLiteral("文件不存在，请另选文件。");
        break;
    case EACCES:
    case EPERM:
        sentence = QStringLiteral("没有读取该文件的权限，请另选文件，或请管理员开放读取权限。");
        break;
    case EISDIR:
        sentence = QStringLiteral("这是一个文件夹，不是文件，请另选文件。");
        break;
    case EIO:
        sentence = QStringLiteral("读取磁盘时出错，请检查磁盘或网络后再试。");
        break;
    default:
        break;
    }
    return fileFailure(QStringLiteral("无法读取"), path, sentence, systemError);
}

QString databaseWriteFailure(const QString& path, int code, int systemError, const QString& databaseText,
                             WritePlace place) {
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL)
        systemError = ENOSPC; // SQLite keeps no error number for a full disk
    // The file may be written; the folder that takes its journal may not.
    if (code == SQLITE_READONLY_DIRECTORY)
        return fileWriteFailure(QFileInfo(path).absolutePath(), EACCES, place);
    if ((primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && systemError != 0)
        return fileWriteFailure(path, systemError, place);
    return QStringLiteral("无法写入 %1：%2")
        .arg(QDir::toNativeSeparators(path), failureDescription(code, databaseText));
}

QString databaseWriteFailure(const QString& path, sqlite3* connection, WritePlace place) {
    return databaseWriteFailure(path, sqlite3_extended_errcode(connection), sqlite3_system_errno(connection),
                                QString::fromUtf8(sqlite3_errmsg(connection)), place);
}

} // namespace db
