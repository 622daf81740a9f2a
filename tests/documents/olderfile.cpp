/*
 * Plants headers and lines of one document kind the way an older or hand-mended file may hold
 * them, then posts the lines some header holds to the kind's stock class. A second function lists
 * the lines whose number no header holds.
 */
#include "tests/documents/olderfile.h"

#include "app/db/statements/sql.h"
#include "documents/documentkind.h"
#include "posting/stockposting.h"
#include "tests/support/testdatabase.h"

void plantOlderDocuments(const documents::DocumentKind& kind, const QVariantList& headerNumbers,
                         const QList<std::pair<QString, double>>& lines) {
    const QString number = kind.numberColumn();
    // The unique index named after the header table and number column is dropped, so that
    // duplicate or near-duplicate numbers can be stored.
    db::exec(QStringLiteral("DROP INDEX IF EXISTS %1_%2").arg(kind.headerTable, number));
    for (const QVariant& header : headerNumbers)
        db::exec(QStringLiteral("INSERT INTO %1 (%2, djrq, ckmc) VALUES (?, '2004-04-19', '成品仓库')")
                     .arg(kind.headerTable, number),
                 {header});
    // Each line copies the catalogue row of P0001 and takes the given number and quantity. A line
    // is stored whether or not a header holds its number.
    for (const auto& [lineNumber, quantity] : lines)
        db::exec(QStringLiteral(
                     "INSERT INTO %1 (%2, cpbh, cpmc, gg, caizh, yanse, dw, cplb, kcsx, kcxx, sl, ckmc) "
                     "SELECT ?, cpbh, cpmc, gg, caizh, yanse, dw, cplb, kcsx, kcxx, ?, '成品仓库' "
                     "FROM yy_bzdj_b WHERE cpbh = 'P0001'")
                     .arg(kind.linesTable, number),
                 {lineNumber, quantity});
    // Only lines whose number appears among the headers are posted; a NULL number never matches
    // IN, so such lines stay out of the totals.
    posting::StockPosting(kind.stockClass, kind.direction)
        .post(db::query(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (SELECT %2 FROM %3)")
                            .arg(kind.linesTable, number, kind.headerTable)));
}

QStringList linesNoHeaderHolds(const documents::DocumentKind& kind) {
    // The inner query drops NULL numbers: a NULL in a NOT IN list makes the test unknown for every
    // row, and no line would be listed.
    return queryRows(
        QStringLiteral("SELECT id, %1, sl, ckmc FROM %2 WHERE %1 IS NULL OR %1 NOT IN (SELECT %1 FROM %3 "
                       "WHERE %1 IS NOT NULL) ORDER BY id")
            .arg(kind.numberColumn(), kind.linesTable, kind.headerTable));
}
