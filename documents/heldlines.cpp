/*
 * Builds the SQL conditions and the query that tie a kind's lines to its headers by number,
 * prefixing the number column with a table alias when one is given and leaving the comparison
 * itself to the shared rule of held rows.
 */
#include "documents/heldlines.h"

#include "app/db/statements/heldrows.h"
#include "app/db/statements/sql.h"
#include "documents/documentkind.h"

namespace documents {
namespace {

QString qualified(const QString& table, const QString& column) {
    // An empty table leaves the column bare, so it names the innermost table of the query; ("h",
    // "n") gives "h.n".
    return table.isEmpty() ? column : table + u'.' + column;
}

} // namespace

std::optional<QString> holdingNumber(const QVariant& headerNumber) {
    QString number = headerNumber.toString();
    if (number.contains(QChar(0)))
        return std::nullopt;
    return number;
}

// Both number columns are declared COLLATE NOCASE: a number meets them without regard to case, and
// blanks count.
QString heldUnder(const DocumentKind& kind, const QString& table) {
    return db::heldUnder(qualified(table, kind.numberColumn()));
}

QString heldBy(const DocumentKind& kind, const QString& lines, const QString& header) {
    return db::heldUnder(qualified(lines, kind.numberColumn()), qualified(header, kind.numberColumn()));
}

db::RecordSet linesHeldUnder(const DocumentKind& kind, const QString& number) {
    // The condition's one placeholder takes number; with no table given, the column names the
    // lines table itself.
    return db::query(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(kind.linesTable, heldUnder(kind)),
                     {number});
}

QString heldByAHeader(const DocumentKind& kind) {
    return db::heldByAHeader(kind.numberColumn(), kind.headerTable);
}

} // namespace documents
