#pragma once

#include <QByteArrayView>
#include <QVariant>

struct sqlite3_stmt;

namespace db {

// The row a statement stands on, read cell by cell in place (Statement::forEachRow): for a pass over many
// rows that keeps little of them. Valid only during the call it is handed to.
class Row {
public:
    enum class Kind { Null, Integer, Real, Text, Blob };

    // On the statement app/db's statements step through.
    explicit Row(sqlite3_stmt* statement) : m_statement(statement) {}

    Kind kind(int column) const;
    // The cell as a number, as SQLite converts it (a text's leading number, 0 for Null).
    qint64 integer(int column) const;
    double real(int column) const;
    // The cell's bytes: a text's UTF-8, a number's digits as SQLite writes them, a blob's bytes as they
    // are; empty for Null. Valid until the next read of the row.
    QByteArrayView utf8(int column) const;
    // The cell as db::query hands it over: qlonglong, double, QString, QByteArray, or a null QString.
    QVariant value(int column) const;

private:
    sqlite3_stmt* m_statement;
};

} // namespace db
