#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

class QAbstractItemModel;
namespace db {
class RecordSet;
}

// Rows for the statistics and movement tests, written straight into the tables, and what the tests read
// back of a result or a grid.
namespace reportdata {

// A stock-totals row: the given columns, every other one Null.
void addTotal(const QString& table, const QVariantHash& values);
// A document header of the given table pair (e.g. "ck_cprk"); date may be Null.
void addHeader(const QString& tables, const QString& numberColumn, const QString& number,
               const QVariant& date);
// A document line: the given columns, every other one Null.
void addLine(const QString& tables, const QVariantHash& values);
// The number of rows of a table.
int count(const QString& table);

// The values of a result's column, as texts.
QStringList column(const db::RecordSet& rows, const QString& name);
// The texts of a grid model's column under that heading.
QStringList columnTexts(const QAbstractItemModel* model, const QString& heading);

} // namespace reportdata
