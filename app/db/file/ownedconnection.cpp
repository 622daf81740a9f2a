#include "app/db/file/ownedconnection.h"
#include "app/db/statements/dberror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>

namespace db {
namespace {

NotStockroomFile notStockroom() {
    return NotStockroomFile(tr("所选文件不是本系统的数据库，不能恢复。"));
}

} // namespace

OwnedConnection::OwnedConnection(const QByteArray& name, int flags) : m_name(QFile::decodeName(name)) {
    if (sqlite3_open_v2(name.constData(), &m_handle, flags, nullptr) != SQLITE_OK) {
        try {
            unread();
        } catch (...) {
            sqlite3_close(m_handle);
            throw;
        }
    }
}

OwnedConnection::~OwnedConnection() {
    sqlite3_close(m_handle);
}

void OwnedConnection::refuse() {
    throw notStockroom();
}

// What SQLite could not read of the file: its hot journal not rolled back, its log not taken in, a page it
// cannot read. The file is refused with the database's own words. Rolling back the journal and taking in
// the log write the file, here a private copy: a full disk there is no fault of the chosen file, and is said
// as the full disk of the copy's folder. SQLite gives no error number with a full disk; one met sizing the
// log's index comes as an input/output error with the system's.
void OwnedConnection::unread() const {
    const int code = sqlite3_errcode(m_handle);
    const int systemError = sqlite3_system_errno(m_handle);
    if (code == SQLITE_FULL || (code == SQLITE_IOERR && (systemError == ENOSPC || systemError == EDQUOT)))
        throw DbError(fileWriteFailure(QFileInfo(m_name).absolutePath(),
                                       code == SQLITE_FULL ? ENOSPC : systemError,
                                       WritePlace::DatabaseFolder));
    const QString words = QString::fromUtf8(sqlite3_errmsg(m_handle));
    if (code == SQLITE_NOTADB)
        throw notStockroom();
    if (code == SQLITE_CORRUPT)
        throw NotStockroomFile(tr("所选数据库文件已损坏，不能恢复。（%1）").arg(words));
    throw NotStockroomFile(tr("所选数据库文件无法完整读出，不能恢复。（%1）").arg(words));
}

} // namespace db
