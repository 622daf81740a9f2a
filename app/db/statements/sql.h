#pragma once

#include "app/db/statements/connection.h"
#include "app/db/statements/recordset.h"
#include "app/db/statements/row.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

struct sqlite3_stmt;

namespace db {

// Statements on the process's connection. Values always travel as bound parameters, as many as the
// statement has marks (a statement given more or fewer raises DbError before it runs); numbers of every
// width bind as numbers (an unsigned one past the largest integer as a real), dates and times as texts. A
// failure raises DbError with the database's description. Those given a connection run on it: the
// database as it opens, a file looked into before it may replace the database.
RecordSet query(const QString& sql, const QVariantList& params = {});
RecordSet query(Connection connection, const QString& sql, const QVariantList& params = {});
// Executes one statement and returns the number of rows it changed: 0 for one that changes none (a
// query, a table's definition).
int exec(const QString& sql, const QVariantList& params = {});
// The first column of a query's rows as texts, Null values left out.
QStringList columnValues(const QString& sql, const QVariantList& params = {});
QStringList columnValues(Connection connection, const QString& sql, const QVariantList& params = {});
// One statement prepared once and run many times, for loops over many rows. It must not outlive the
// connection it was prepared on.
class Statement {
public:
    explicit Statement(const QString& sql);
    // On connection: on the process's database (Database::connection()) as the statement above, on any
    // other without the check that the process's database file is still in place.
    Statement(Connection connection, const QString& sql);
    RecordSet query(const QVariantList& params = {});
    int exec(const QVariantList& params = {});
    // Runs the query and hands read each row in turn, to read its cells in place: for a pass over many
    // rows that keeps little of them.
    void forEachRow(const QVariantList& params, const std::function<void(const Row& row)>& read);

private:
    // On the process's connection, a statement that writes outside a transaction is a transaction of its
    // own, and one that opens a transaction (BEGIN, SAVEPOINT) lets every later write through: before
    // either runs, the database file must still be in its place (Database::prepareWrite). Binds params
    // once their count is the statement's.
    void start(const QVariantList& params) const;

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
    bool m_onDatabase = false;
    bool m_opensTransaction = false;
};

// count parameter marks for a statement: "?, ?, ?".
QString placeholders(qsizetype count);

// The id of the row that the last INSERT on the connection added.
qint64 lastInsertId();

} // namespace db
