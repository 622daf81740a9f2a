#pragma once

#include "app/db/file/fileerrors.h"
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

// A connection of its own beside the process's, opened with SQLite's flags and closed with the object: to the
// file chosen for a restore (a private copy of it), which may be anything, or to the supplied schema held in
// memory. What SQLite cannot open or read there raises NotStockroomFile, said as the chosen file's: no
// database, a damaged one, one not read whole (the last two with the database's words). A full disk raises
// DbError, said as the full disk of the file's folder: SQLite writes the file as it reads it (a journal
// rolled back, a log taken in), and that is no fault of the file's own.
class OwnedConnection {
public:
    OwnedConnection(const QByteArray& name, int flags);
    ~OwnedConnection();
    OwnedConnection(const OwnedConnection&) = delete;
    OwnedConnection& operator=(const OwnedConnection&) = delete;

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
