/*
 * Finds the CREATE statement a new database holds for one table by running the program's built-in
 * schema script in a throwaway in-memory SQLite database and reading the table's entry from
 * sqlite_master.
 */
#include "app/db/suppliedschema.h"

#include "app/db/dberror.h"

#include <QCoreApplication>
#include <QFile>
#include <sqlite3.h>

namespace db {

QString suppliedTableDefinition(const QString& table) {
    QFile script(QStringLiteral(":/db/schema.sql"));
    if (!script.open(QIODevice::ReadOnly))
        throw DbError(QCoreApplication::translate("db", "程序缺少数据库结构说明"));
    // SQLite itself reads the script, so the statement is the one a new database holds.
    sqlite3* memory = nullptr;
    // A private in-memory database, closed below, so the script never touches the process's
    // connection.
    sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    QString definition;
    // When the script or the query fails, definition stays empty and the throw below reports it.
    if (sqlite3_exec(memory, script.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(memory, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", -1,
                           &statement, nullptr) == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
            definition = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    // Runs on every path past the open; finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(memory);
    // An unknown table name ends here too, as no row was found.
    if (definition.isEmpty())
        throw DbError(QCoreApplication::translate("db", "程序缺少数据表 %1 的结构说明").arg(table));
    return definition;
}

} // namespace db
