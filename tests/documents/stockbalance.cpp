/*
 * Checks a stock class's totals against its stored documents and finds document lines left without
 * a header. The totals table and the lines of every document kind of the class are both folded
 * into maps keyed by the class's key columns, with issues counted negative. The two maps are then
 * compared key by key. A third function reports why the stock-totals check would reject the open
 * database.
 */
#include "tests/documents/stockbalance.h"

#include "app/db/file/database.h"
#include "app/db/file/fileerrors.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "documents/documentkind.h"
#include "documents/stocktotalscheck.h"

#include <QMap>

namespace {

using Totals = QMap<QString, double>;

QString keyOf(const db::RecordSet& rows, int row, const QStringList& columns) {
    QStringList values;
    for (const QString& column : columns)
        values << db::vbText(rows.valueAt(row, column)).toLower(); // the key is compared without case
    return values.join(QChar(0x1f));
}

void add(Totals& totals, const db::RecordSet& rows, const QStringList& keyColumns, double sign) {
    for (int i = 0; i < rows.recordCount(); ++i)
        totals[keyOf(rows, i, keyColumns)] += sign * db::vbVal(rows.valueAt(i, QStringLiteral("sl")));
}

} // namespace

QString stockMismatch(posting::StockClassCode stockClass) {
    const posting::StockClass& stock = posting::stockClass(stockClass);
    const QString columns = stock.keyColumns.join(u", ");
    Totals actual;
    add(actual, db::query(QStringLiteral("SELECT %1, sl FROM %2").arg(columns, stock.totalsTable)),
        stock.keyColumns, 1.0);
    Totals expected;
    for (const documents::DocumentKind& kind : documents::documentKinds()) {
        if (kind.stockClass != stockClass)
            continue;
        add(expected,
            db::query(
                QStringLiteral("SELECT %1, sl FROM %2 WHERE %3 IN (SELECT %3 FROM %4) AND %3 NOT IN "
                               "(SELECT number FROM open_entries WHERE window_name = ? AND entry = 'edited')")
                    .arg(columns, kind.linesTable, kind.numberColumn(), kind.headerTable),
                {kind.windowName}),
            stock.keyColumns, kind.isReceipt() ? 1.0 : -1.0);
    }
    QStringList lines;
    // The union of both key sets lets a key found on one side only be compared with 0, which is
    // what `value` returns for a missing key.
    QStringList keys = actual.keys() + expected.keys();
    keys.removeDuplicates();
    for (const QString& key : keys) {
        const double a = actual.value(key);
        const double e = expected.value(key);
        // A small tolerance absorbs floating-point sums. For example, totals 0 against documents 3
        // gives "table|成品仓库: totals 0, documents 3".
        if (qAbs(a - e) > 1e-6)
            lines << QStringLiteral("%1: totals %2, documents %3")
                         .arg(QString(key).replace(QChar(0x1f), u'|'))
                         .arg(a)
                         .arg(e);
    }
    return lines.join(u'\n');
}

int unheldLines(const documents::DocumentKind& kind) {
    // The IS NOT NULL in the subquery is needed because a NULL in a NOT IN list would leave every
    // line uncounted.
    return db::query(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE %2 IS NULL OR %2 NOT IN "
                                    "(SELECT %2 FROM %3 WHERE %2 IS NOT NULL)")
                         .arg(kind.linesTable, kind.numberColumn(), kind.headerTable))
        .value("n")
        .toInt();
}

QString restoreRefusal() {
    try {
        // Only NotStockroomFile is turned into a text; any other exception passes on to the test.
        documents::checkStockTotals(db::Database::connection());
    } catch (const db::NotStockroomFile& refusal) {
        return refusal.description();
    }
    return {};
}
