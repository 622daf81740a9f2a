/*
 * Proposes the next number for a new document: the kind's letter, today's date as yyMMdd and a
 * four-digit daily serial. nextDocumentNumber reads the numbers stored under today's date in text
 * order. nextSerial continues from the last of them. numberExists is then asked about each
 * candidate until one is free.
 */
#include "documents/documentnumbering.h"

#include "app/db/statements/dates.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "documents/documentkind.h"
#include "documents/heldlines.h"

namespace documents {
// Only the last text is read, because the caller passes the numbers in ascending text order.
QString nextSerial(const QStringList& numbersInTextOrder) {
    if (numbersInTextOrder.isEmpty())
        return QStringLiteral("0001");
    // Worked example: a last number ending in "0007" gives right(4) "0007", read as 7, plus 1 is
    // 8, shown as "0008".
    return serialText(qint64(db::vbVal(numbersInTextOrder.last().right(4))) + 1);
}

QString serialText(qint64 serial) {
    // Field width 4, base 10, filled with '0': 8 becomes "0008"; 12345 keeps all five digits.
    return QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

QString nextDocumentNumber(const DocumentKind& kind, const QDate& today) {
    // DISTINCT and ORDER BY on the number column give nextSerial the day's numbers once each, in
    // text order.
    const QStringList texts =
        db::columnValues(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE djrq = ? ORDER BY %1")
                             .arg(kind.numberColumn(), kind.headerTable),
                         {db::isoDate(today)});
    // The prefix is the same for every candidate; only the serial after it changes while stepping.
    const QString prefix = kind.letter + today.toString(QStringLiteral("yyMMdd"));
    QString serial = nextSerial(texts);
    // A number stored on another day (a re-dated document, or today's run past 9999) is stepped over,
    // so the proposal can always be stored.
    for (qint64 next = serial.toLongLong() + 1; numberExists(kind, db::vbTrim(prefix + serial)); ++next)
        serial = serialText(next);
    // The proposal is trimmed the same way as the number box trims it, so the stored text matches
    // what numberExists checked.
    return db::vbTrim(prefix + serial);
}

bool numberExists(const DocumentKind& kind, const QString& number) {
    // The condition comes from heldUnder for this kind, with the number as its one bound value;
    // any returned row means the number is taken, whatever day it is stored under.
    return !db::query(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(kind.headerTable, heldUnder(kind)),
                      {number})
                .isEmpty();
}

} // namespace documents
