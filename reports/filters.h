#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace reports {

// The filter boxes of the statistics and movement windows, by index: warehouse, category, material,
// name, size and, in the defective-goods statistics only, the goods type.
enum FilterBox { Warehouse = 0, Category = 1, Material = 2, Name = 3, Size = 4, GoodsType = 5 };

// Conditions to add to a WHERE clause and the values bound to their placeholders.
struct Condition {
    QString sql;
    QVariantList params;

    Condition& operator+=(const Condition& other);
};

// One " AND column = ?" per box whose text, trimmed of blanks, is not empty, in the order warehouse,
// category, name, material, size, goods type; texts beyond the list are no filter. qualifier (a table
// name or alias) goes in front of each column.
Condition filterCondition(const QStringList& texts, const QString& qualifier = {});

// What a window's filter lists offer: the distinct values of each of the five columns, as stored.
struct FilterLists {
    QList<QStringList> values; // by box index, five lists
    // The description of the first failing list; the lists that could be read are filled.
    QString failure;
};

// The distinct non-Null values of warehouse, category, material, name and size in table, each list as
// the database delivers it. A list that cannot be read stays empty; the others are still read.
FilterLists loadFilterLists(const QString& table);
// The distinct non-Null sizes recorded for a name (trimmed of blanks) in table.
QStringList sizesOfName(const QString& table, const QString& name);

} // namespace reports
