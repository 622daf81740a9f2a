/*
 * Turns the texts of the filter boxes into bound WHERE conditions and reads the values those boxes
 * offer. Box indexes map to columns through one table, but conditions follow their own fixed
 * order, and each non-blank trimmed text adds one equality with its value as a parameter. Each
 * list is read by its own query, so one failing query leaves only that list empty.
 */
#include "reports/filters.h"

#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"

#include <array>

namespace reports {
namespace {

// Indexed by FilterBox: warehouse, category, material, name, size, goods type.
const std::array<QString, 6> columns{"ckmc", "cplb", "caizh", "cpmc", "gg", "cp_lx"};
// Name before material: the conditions have always stood in this order.
const std::array<int, 6> conditionOrder{Warehouse, Category, Name, Material, Size, GoodsType};

} // namespace

Condition& Condition::operator+=(const Condition& other) {
    sql += other.sql;
    params += other.params;
    return *this;
}

Condition filterCondition(const QStringList& texts, const QString& qualifier) {
    const QString prefix = qualifier.isEmpty() ? QString() : qualifier + u'.';
    Condition condition;
    for (int box : conditionOrder) {
        if (box >= texts.size())
            continue;
        const QString value = db::vbTrim(texts.at(box));
        if (value.isEmpty())
            continue;
        // Texts {"A", "", " oak "} with qualifier "b" give " AND b.ckmc = ? AND b.caizh = ?" bound
        // to "A" and "oak".
        condition.sql += QStringLiteral(" AND %1%2 = ?").arg(prefix, columns.at(box));
        condition.params << value;
    }
    return condition;
}

FilterLists loadFilterLists(const QString& table) {
    FilterLists lists;
    for (int box = Warehouse; box <= Size; ++box) {
        const QString& column = columns.at(box);
        try {
            lists.values << db::columnValues(
                QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL").arg(column, table));
        } catch (const db::DbError& error) {
            lists.values << QStringList();
            if (lists.failure.isEmpty())
                lists.failure = error.description();
        }
    }
    return lists;
}

QStringList sizesOfName(const QString& table, const QString& name) {
    return db::columnValues(
        QStringLiteral("SELECT DISTINCT gg FROM %1 WHERE cpmc = ? AND gg IS NOT NULL").arg(table),
        {db::vbTrim(name)});
}

} // namespace reports
