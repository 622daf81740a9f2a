/*
 * Runs SQL on the process's connection through Qt's SQL module. Each statement is prepared
 * forward-only on Database::connection(), and its parameters are bound by position. It is then
 * run, and either read whole into a RecordSet or reduced to a count of changed rows. A failure at
 * prepare, run or read raises DbError. Statement keeps one prepared query for many runs, while
 * query and exec prepare a new one on each call.
 */
#include "app/db/sql.h"

#include "app/db/database.h"
#include "app/db/dberror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {
namespace {

// The database's own words where it gave any; Qt's driver text otherwise.
QString describe(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// The i-th value is bound to the i-th "?", so params must follow the placeholders' order.
void run(QSqlQuery& statement, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i)
        statement.bindValue(i, params.at(i));
    if (!statement.exec())
        throw DbError(describe(statement.lastError()));
}

QSqlQuery prepare(const QString& sql) {
    QSqlQuery statement(Database::connection());
    statement.setForwardOnly(true);
    if (!statement.prepare(sql))
        throw DbError(describe(statement.lastError()));
    return statement;
}

RecordSet readAll(QSqlQuery& statement) {
    const QSqlRecord record = statement.record();
    QStringList columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    QList<QVariantList> rows;
    while (statement.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << statement.value(i);
        rows << row;
    }
    // next() returns false both after the last row and on a failed step; only lastError tells them
    // apart.
    if (statement.lastError().isValid())
        throw DbError(describe(statement.lastError()));
    statement.finish(); // an unfinished SELECT would hold its read lock
    return RecordSet(columns, rows);
}

} // namespace

RecordSet query(const QString& sql, const QVariantList& params) {
    return Statement(sql).query(params);
}

int exec(const QString& sql, const QVariantList& params) {
    return Statement(sql).exec(params);
}

Statement::Statement(const QString& sql) : m_query(prepare(sql)) {}

RecordSet Statement::query(const QVariantList& params) {
    run(m_query, params);
    return readAll(m_query);
}

int Statement::exec(const QVariantList& params) {
    run(m_query, params);
    // Read before finish(), which ends the statement.
    const int affected = m_query.numRowsAffected();
    m_query.finish();
    return affected;
}

qint64 lastInsertId() {
    // The column is named after the expression itself, so it is looked up by that text.
    return query(QStringLiteral("SELECT last_insert_rowid()"))
        .valueAt(0, QStringLiteral("last_insert_rowid()"))
        .toLongLong();
}

} // namespace db
