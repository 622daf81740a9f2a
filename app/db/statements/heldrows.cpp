#include "app/db/statements/heldrows.h"

namespace db {

// "x = y" compares with the collation of x, the held row's key column.
QString heldUnder(const QString& keyColumn, const QString& key) {
    return keyColumn + QStringLiteral(" = ") + key;
}

// "x IN (…)" compares with the collation of x, the lines' key column; a Null key is in nothing.
QString heldByAHeader(const QString& keyColumn, const QString& headerTable) {
    return QStringLiteral("%1 IN (SELECT %1 FROM %2)").arg(keyColumn, headerTable);
}

} // namespace db
