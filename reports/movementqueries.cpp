#include "reports/movementqueries.h"

#include "app/db/statements/sql.h"
#include "documents/heldlines.h"
#include "reports/filters.h"

namespace reports {
namespace {

QString lineColumns(const QStringList& columns) {
    QStringList qualified;
    for (const QString& column : columns)
        qualified << QStringLiteral("b.") + column;
    return qualified.join(QStringLiteral(", "));
}

// Item columns of a line in the order the lists select them.
QStringList itemColumns(const MovementKind& kind) {
    QStringList columns{kind.document->numberColumn(), "cplb", "cpbh", "cpmc", "gg", "caizh"};
    if (kind.document->hasColour())
        columns << "yanse";
    columns << "dw"
            << "sl"
            << "ckmc";
    if (kind.document->hasGoodsType())
        columns << "cp_lx";
    return columns;
}

QString joined(const MovementKind& kind) {
    return QStringLiteral(" FROM %1 h INNER JOIN %2 b ON %3")
        .arg(kind.document->headerTable, kind.document->linesTable,
             documents::heldBy(*kind.document, "b", "h"));
}

// The lines first, each then finding its header: CROSS JOIN keeps that order, so the lines can be read
// along their grouping index.
QString joinedLinesFirst(const MovementKind& kind) {
    return QStringLiteral(" FROM %2 b CROSS JOIN %1 h ON %3")
        .arg(kind.document->headerTable, kind.document->linesTable,
             documents::heldBy(*kind.document, "b", "h"));
}

// Whether a period holds more than half of the documents. Over such a period the lines are best read in
// group order along the index made for the summary, which spares sorting them all; over a shorter one
// the date index finds the period's few documents first and sorting their lines costs little.
bool holdsMostDocuments(const MovementKind& kind, const Period& period) {
    const Condition dated = period.condition(QStringLiteral("djrq"));
    const db::RecordSet counts = db::query(
        QStringLiteral(
            "SELECT (SELECT count(*) FROM %1 WHERE 1%2) AS dated, (SELECT count(*) FROM %1) AS total")
            .arg(kind.document->headerTable, dated.sql),
        dated.params);
    return counts.valueAt(0, QStringLiteral("dated")).toLongLong() * 2 >
           counts.valueAt(0, QStringLiteral("total")).toLongLong();
}

QString detailSelect(const MovementKind& kind) {
    return QStringLiteral("SELECT strftime('%Y/%m/%d', h.djrq) AS djrq, h.%1, h.cgy, ")
               .arg(kind.document->typeColumn()) +
           lineColumns(itemColumns(kind)) + joined(kind);
}

QString detailOrder(const MovementKind& kind) {
    QString order = QStringLiteral(" ORDER BY b.ckmc, b.cplb, b.cpmc, h.djrq, b.%1, b.gg")
                        .arg(kind.document->numberColumn());
    if (kind.document->hasGoodsType())
        order += QStringLiteral(", b.cp_lx");
    return order;
}

// The lines that count in a period: a number, a header of that number dated in the period, and every
// filter matched.
Condition periodLines(const MovementKind& kind, const QStringList& texts, const Period& period) {
    Condition condition{QStringLiteral(" WHERE b.%1 IS NOT NULL").arg(kind.document->numberColumn()), {}};
    condition += filterCondition(texts, QStringLiteral("b"));
    condition += period.condition(QStringLiteral("h.djrq"));
    return condition;
}

} // namespace

db::RecordSet listMovements(const MovementKind& kind) {
    return db::query(detailSelect(kind) + detailOrder(kind));
}

db::RecordSet detailMovements(const MovementKind& kind, const QStringList& texts, const Period& period) {
    const Condition where = periodLines(kind, texts, period);
    return db::query(detailSelect(kind) + where.sql + detailOrder(kind), where.params);
}

db::RecordSet summariseMovements(const MovementKind& kind, const QStringList& texts, const Period& period) {
    QStringList items{"cplb", "cpbh", "cpmc", "gg", "caizh"};
    if (kind.document->hasColour())
        items << "yanse";
    items << "dw";

    // Grouped in the order the rows are listed, so one pass serves both. The print groups by warehouse
    // and then category (goods type for defective goods): each group's rows must come together, so
    // those columns lead. The lines tables carry an index in exactly this order.
    QStringList order{"ckmc", kind.document->hasGoodsType() ? "cp_lx" : "cplb", "cpmc", "gg", "caizh"};
    if (kind.document->hasColour())
        order << "yanse";
    order << "dw"
          << "cpbh";
    if (kind.document->hasGoodsType())
        order << "cplb";

    // The sum of the lines as the detail list shows them, added up as a clerk adds them (decimal_sum); a
    // sum, not a total: a row whose lines all lack a quantity has no quantity either, and shows empty.
    QString select =
        QStringLiteral("SELECT ") + lineColumns(items) + QStringLiteral(", decimal_sum(b.sl) AS sl, b.ckmc");
    if (kind.document->hasGoodsType())
        select += QStringLiteral(", b.cp_lx");
    const Condition where = periodLines(kind, texts, period);
    const QString from = holdsMostDocuments(kind, period) ? joinedLinesFirst(kind) : joined(kind);
    return db::query(select + from + where.sql + QStringLiteral(" GROUP BY ") + lineColumns(order) +
                         QStringLiteral(" ORDER BY ") + lineColumns(order),
                     where.params);
}

} // namespace reports
