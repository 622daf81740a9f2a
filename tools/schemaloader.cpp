/*
 * Builds a SQLite database file from a schema script. It opens the target with create and runs the
 * whole script in one sqlite3_exec call. Any failure after the file may have been created removes
 * it.
 */
#include "tools/schemaloader.h"

#include <QFile>
#include <sqlite3.h>

namespace tools {

bool createDatabase(const QString& schemaPath, const QString& target, QString* error) {
    // Refusing an existing file first keeps READWRITE|CREATE from opening and altering a database
    // that is already there.
    if (QFile::exists(target)) {
        *error = QStringLiteral("%1 exists and is kept").arg(target);
        return false;
    }
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(schemaPath, schema.errorString());
        return false;
    }
    const QByteArray script = schema.readAll();
    sqlite3* handle = nullptr;
    const QByteArray name = QFile::encodeName(target);
    if (sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        *error = QStringLiteral("%1: %2").arg(target, QString::fromUtf8(sqlite3_errmsg(handle)));
        // sqlite3_open_v2 can return a handle even when it fails; that handle still has to be
        // closed, and its message is read before closing.
        sqlite3_close(handle);
        QFile::remove(target);
        return false;
    }
    char* message = nullptr;
    const bool ok = sqlite3_exec(handle, script.constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        *error = QStringLiteral("%1 from %2: %3").arg(target, schemaPath, QString::fromUtf8(message));
    sqlite3_free(message);
    sqlite3_close(handle);
    // The file is removed only after the handle is closed.
    if (!ok)
        QFile::remove(target);
    return ok;
}

} // namespace tools
