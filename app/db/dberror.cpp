/*
 * Turns an SQLite result code and the database's own message into a sentence for the clerk saying
 * what happened and what to do, with the database's text following in brackets; a code it has no
 * sentence for yields the database's text alone.
 */
#include "app/db/dberror.h"

#include <sqlite3.h>

namespace db {

QString failureDescription(int code, const QString& databaseText) {
    QString sentence;
    // Extended codes are compared whole, so a duplicate key gets its own sentence before the
    // primary code is taken.
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        sentence = QStringLiteral("该编号已经存在，不能重复，请核对！");
    else {
        // The low byte is the primary code: SQLITE_IOERR_WRITE (778, 0x30A) gives 10,
        // SQLITE_IOERR.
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
            // Returned bare, without the brackets.
            return databaseText;
        }
    }
    return QStringLiteral("%1（%2）").arg(sentence, databaseText);
}

} // namespace db
