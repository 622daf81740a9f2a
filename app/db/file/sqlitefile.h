#pragma once

#include "app/db/file/notstockroomfile.h"
#include "app/db/statements/recordset.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/sqlitehandle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <type_traits>

struct sqlite3;

namespace db {

// A look into a file that may be anything, or into the supplied schema held in memory; closed when it
// goes out of scope. What SQLite cannot read of it is a NotStockroomFile, said with the database's words.
class SqliteFile {
public:
    SqliteFile(const QByteArray& name, int flags);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* handle() const { return m_handle; }

    // The rows of sql (db::query), and the first column's texts of them (db::columnValues); a file that is
    // no database fails here.
    RecordSet rows(const QString& sql, const QVariantList& params = {}) const {
        return read([&] { return query(asConnection(m_handle), sql, params); });
    }
    QStringList column(const QString& sql, const QVariantList& params = {}) const {
        return read([&] { return columnValues(asConnection(m_handle), sql, params); });
    }

    // Refuses the file as no database of this system.
    [[noreturn]] static void refuse();

private:
    template <typename Reading> std::invoke_result_t<Reading> read(const Reading& reading) const {
        try {
            return reading();
        } catch (const DbError&) {
            unread();
        }
    }

    [[noreturn]] void unread() const;

    QString m_name;
    sqlite3* m_handle = nullptr;
};

} // namespace db
