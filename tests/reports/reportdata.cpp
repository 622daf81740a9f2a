/*
 * Writes test rows straight into tables and reads results back as text lists. addHeader and
 * addLine add the "_h" or "_b" suffix to a table-pair name, so a header and its lines land in the
 * two tables of one pair. addTotal writes to the table it is given.
 */
#include "tests/reports/reportdata.h"

#include "app/db/statements/sql.h"

#include <QAbstractItemModel>
#include <QStringList>

namespace reportdata {
namespace {

// The table and column names go into the SQL text as they are, and only the values go through ?
// placeholders. One pass over the hash fills columns and params in the same order, so each value
// matches its column.
void insert(const QString& table, const QVariantHash& values) {
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    db::exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
        params);
}

} // namespace

void addTotal(const QString& table, const QVariantHash& values) {
    insert(table, values);
}

void addHeader(const QString& tables, const QString& numberColumn, const QString& number,
               const QVariant& date) {
    insert(tables + QStringLiteral("_h"), {{numberColumn, number}, {QStringLiteral("djrq"), date}});
}

void addLine(const QString& tables, const QVariantHash& values) {
    insert(tables + QStringLiteral("_b"), values);
}

int count(const QString& table) {
    return db::query(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table)).valueAt(0, "n").toInt();
}

QStringList column(const db::RecordSet& rows, const QString& name) {
    QStringList values;
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.valueAt(row, name).toString();
    return values;
}

QStringList columnTexts(const QAbstractItemModel* model, const QString& heading) {
    int found = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        // If the heading occurs more than once, the last matching column wins.
        if (model->headerData(c, Qt::Horizontal).toString() == heading)
            found = c;
    }
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, found).data().toString();
    return texts;
}

} // namespace reportdata
