#include "posting/stockposting.h"

#include "app/db/statements/dberror.h"
#include "app/db/statements/recordset.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "posting/stockkey.h"

#include <cmath>

namespace posting {
namespace {

double rounded(double quantity) {
    const double scale = std::pow(10.0, quantityDecimals);
    return std::round(quantity * scale) / scale + 0.0; // + 0.0 turns -0 into 0
}

QString rangeText() {
    return QStringLiteral("超出了库存能记的范围（-999,999,999 到 999,999,999），库存没有变动。");
}

} // namespace

bool withinQuantityLimit(double quantity) {
    return std::isfinite(quantity) && std::abs(quantity) <= quantityLimit;
}

void checkLineQuantity(const QString& item, const QVariant& quantity) {
    const double value = db::vbVal(quantity);
    if (withinQuantityLimit(value))
        return;
    QString text = item.isEmpty() ? QStringLiteral("数量") : QStringLiteral("“%1”的数量").arg(item);
    if (std::isfinite(value)) // an infinite one has no digits to show
        text += u' ' + db::vbText(quantity) + u' ';
    throw db::RefusedInput(text + rangeText() + QStringLiteral("请改正数量。"));
}

StockPosting::StockPosting(StockClassCode stockClass, Direction direction)
    : m_class(posting::stockClass(stockClass)), m_postSign(direction == Direction::Receipt ? 1 : -1) {}

void StockPosting::post(const db::RecordSet& lines) const {
    apply(lines, m_postSign);
}

void StockPosting::unpost(const db::RecordSet& lines) const {
    apply(lines, -m_postSign);
}

void StockPosting::apply(const db::RecordSet& lines, int sign) const {
    const QString where = keyCondition(m_class);
    // The key's row takes the quantity only while its total stays within the limit; a row left as it
    // was is either missing (and inserted) or would pass the limit (and the action is refused).
    const QString update = QStringLiteral("UPDATE %1 SET sl = round(ifnull(sl, 0) + ?1, %2), kcsx = ?2, "
                                          "kcxx = ?3 WHERE %3 AND abs(round(ifnull(sl, 0) + ?1, %2)) <= %4")
                               .arg(m_class.totalsTable)
                               .arg(quantityDecimals)
                               .arg(where)
                               .arg(quantityLimit, 0, 'f', 0);
    const QString total = QStringLiteral("SELECT round(ifnull(sl, 0) + ?, %1) FROM %2 WHERE %3")
                              .arg(quantityDecimals)
                              .arg(m_class.totalsTable, where);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(m_class.totalsTable, m_class.insertColumns.join(u", "),
                                    db::placeholders(m_class.insertColumns.size()));

    db::Statement updateStatement(update);
    db::Statement insertStatement(insert);
    db::Statement totalStatement(total);
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QVariantList key = boundKey(m_class, lines, row);
        const QString item = db::vbText(lines.valueAt(row, QStringLiteral("cpmc")));
        // An infinite or absurd quantity (a pasted long number) would turn the total into one that can
        // never be taken back out: the whole action is refused instead.
        const QVariant typed = lines.valueAt(row, QStringLiteral("sl"));
        checkLineQuantity(item, typed);
        const double quantity = rounded(sign * db::vbVal(typed));
        const QString upper = db::vbText(lines.valueAt(row, QStringLiteral("kcsx")));
        const QString lower = db::vbText(lines.valueAt(row, QStringLiteral("kcxx")));
        // The key's row takes the quantity; a key without a row gets one.
        if (updateStatement.exec(QVariantList{quantity, upper, lower} + key) > 0)
            continue;
        const db::RecordSet passing = totalStatement.query(QVariantList{quantity} + key);
        if (!passing.isEmpty())
            throw db::DataError(QStringLiteral("“%1”在“%2”的库存数将成为 %3，%4")
                                    .arg(item, db::vbText(lines.valueAt(row, QStringLiteral("ckmc"))),
                                         db::vbText(passing.row(0).constFirst()), rangeText()));
        QVariantList values;
        for (const QString& column : m_class.insertColumns) {
            if (column == u"sl")
                values << quantity;
            else if (column == u"kcsx")
                values << upper;
            else if (column == u"kcxx")
                values << lower;
            else
                values << db::vbText(lines.valueAt(row, column));
        }
        insertStatement.exec(values);
    }
}

} // namespace posting
