#include "documents/heldlines.h"

#include "app/db/sql.h"
#include "documents/documentkind.h"

namespace documents {

std::optional<QString> holdingNumber(const QVariant& headerNumber) {
    if (headerNumber.isNull())
        return std::nullopt;
    QString number = headerNumber.toString();
    if (number.contains(QChar(0)))
        return std::nullopt;
    return number;
}

// Both number columns are declared COLLATE NOCASE: a bound number meets them without regard to case,
// and blanks count.
QString heldUnder(const DocumentKind& kind) {
    return kind.numberColumn() + QStringLiteral(" = ?");
}

db::RecordSet linesHeldUnder(const DocumentKind& kind, const QString& number) {
    return db::query(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(kind.linesTable, heldUnder(kind)),
                     {number});
}

// "x IN (…)" compares with the collation of x, the lines' number column; a Null number is in nothing.
QString heldByAHeader(const DocumentKind& kind) {
    return QStringLiteral("%1 IN (SELECT %1 FROM %2)").arg(kind.numberColumn(), kind.headerTable);
}

} // namespace documents
