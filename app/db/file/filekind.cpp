/*
 * Sorts a regular file by its first bytes and words the operator's messages for a database that
 * cannot be used. fileKindOf reads at most 20 bytes at offset 0 with pread, which leaves the file
 * position untouched. It sorts those bytes into empty, Access, SQLite or other. The reason
 * functions turn those kinds, and the link state of a missing path, into translated texts that
 * each end with what to do.
 */
#include "app/db/file/filekind.h"

#include "app/db/file/descriptor.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/statements/dberror.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// Jet and ACE begin a file with the bytes 00 01 00 00 and the engine's name, ended by a NUL.
bool isAccessHeader(const QByteArray& header) {
    return header == QByteArrayLiteral("\x00\x01\x00\x00Standard Jet DB\0") ||
           header == QByteArrayLiteral("\x00\x01\x00\x00Standard ACE DB\0");
}

// What to do with the original program's Access file, said wherever one is met.
QString accessAdvice() {
    return tr("本程序不能打开原系统的 Access 格式数据库。请按说明文件（README）中“从原系统的 Access "
              "数据库转过来”一节，把其中的数据转入本系统的 SQLite 数据库；原来的 Access 文件请保留，"
              "不要删除。");
}

} // namespace

FileKind fileKindOf(int file) {
    // Twenty bytes hold the longest header compared: four lead bytes, fifteen letters and the
    // closing NUL.
    QByteArray header(20, '\0');
    ssize_t got = -1;
    // Retried when a signal interrupts the read; any other error gives Unreadable.
    do
        got = ::pread(file, header.data(), size_t(header.size()), 0);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return FileKind::Unreadable;
    if (got == 0)
        return FileKind::Empty;
    // Only the bytes read are kept, so a 10-byte file is compared as 10 bytes and matches neither
    // the 20-byte Access headers nor the 16-byte SQLite header, giving Other.
    header.truncate(got);
    if (isAccessHeader(header))
        return FileKind::Access;
    if (header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::Sqlite;
    return FileKind::Other;
}

QString notRegularFileReason() {
    return tr("这个名称不是普通文件（而是文件夹、管道或设备），不是数据库文件。请把本系统的数据库文件放到"
              "这个位置后再启动本程序。");
}

QString accessFileReason() {
    return tr("该文件是原系统的 Access 格式数据库，不是本系统的 SQLite 数据库。") + accessAdvice();
}

QString foreignDatabaseReason(FileKind kind) {
    const QString what = kind == FileKind::Empty ? tr("该文件是空文件（0 字节），不是本系统的数据库。")
                         : kind == FileKind::Other
                             ? tr("该文件不是 SQLite 数据库文件，所以不是本系统的数据库（或者已严重损坏）。")
                             : tr("该文件不是本系统的数据库（它缺少本系统的数据表）。");
    return what +
           tr("本程序没有使用也没有改动它。请把本系统的数据库文件（或它最近的备份）放到这个位置后再启动"
              "本程序。");
}

QString missingFileReason(const QString& path) {
    // errno is tested only after a failed follow, because statusAt leaves errno meaningful only
    // when it fails; a loop is reported before a dangling link.
    if (!statusAt(path, Links::Follow) && errno == ELOOP)
        return tr(
            "这个名称或它所在的路径中的符号链接绕成了一个圈（一个指向另一个，最后又指回来），不指向任何文件。"
            "请把它换成本系统的数据库文件，或者换成指向数据库文件的链接。");
    // When the name itself is a link, the missing file is its target, shown as sqlitePath resolves
    // the path.
    if (const std::optional<struct stat> status = statusAt(path, Links::Keep);
        status && S_ISLNK(status->st_mode))
        return tr("这个名称是符号链接，它指向的 %1 不存在。请把本系统的数据库文件放到那里，或者把这个链接"
                  "换成数据库文件本身。")
            .arg(QDir::toNativeSeparators(sqlitePath(path)));
    return tr("文件不存在");
}

QString accessFileChosenReason() {
    return tr("所选文件是原系统的 Access 格式数据库，不能恢复。") + accessAdvice();
}

} // namespace db
