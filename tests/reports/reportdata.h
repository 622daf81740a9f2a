#pragma once

#include <QString>
#include <QVariant>
#include <QVariantHash>

// Rows for the statistics and movement tests, written straight into the tables.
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

} // namespace reportdata
