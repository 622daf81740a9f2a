#pragma once

#include "app/db/recordset.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace db {

// Statements on the process's connection. Values always travel as bound parameters; a failure raises
// DbError with the database's description.
RecordSet query(const QString& sql, const QVariantList& params = {});
// Executes one statement and returns the number of rows it changed.
int exec(const QString& sql, const QVariantList& params = {});
// One statement prepared once and run many times, for loops over many rows.
class Statement {
public:
    explicit Statement(const QString& sql);
    RecordSet query(const QVariantList& params = {});
    int exec(const QVariantList& params = {});

private:
    QSqlQuery m_query;
};

// The id of the row that the last INSERT on the connection added.
qint64 lastInsertId();

} // namespace db
