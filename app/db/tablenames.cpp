/*
 * Lists the tables of the schema built into the program. It runs the schema script in a throwaway
 * in-memory SQLite database and reads the table names back in creation order, leaving out the
 * program's own tables. The list is built on the first call and kept for later ones; a missing
 * script or a failing script raises DbError.
 */
#include "app/db/tablenames.h"

#include "app/db/dberror.h"
#include "app/db/sql.h"

#include <QCoreApplication>
#include <QFile>
#include <memory>
#include <sqlite3.h>

namespace db::tables {

QStringList all() {
    // Read once: the schema is built into the program.
    static const QStringList tables = [] {
        QFile script(QStringLiteral(":/db/schema.sql"));
        if (!script.open(QIODevice::ReadOnly))
            throw DbError(QCoreApplication::translate("db", "程序缺少数据库结构说明"));
        sqlite3* memory = nullptr;
        const int opened = sqlite3_open(":memory:", &memory);
        // Closes the in-memory database on every path, the throws below included, and also when
        // sqlite3_open failed but still handed back a handle.
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(memory, sqlite3_close);
        if (opened != SQLITE_OK ||
            sqlite3_exec(memory, script.readAll().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(memory)));
        QStringList names = columnValues(
            memory, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        for (const QString& own : ownTables())
            names.removeAll(own);
        return names;
    }();
    return tables;
}

} // namespace db::tables
