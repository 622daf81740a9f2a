#include "documents/documentnumbering.h"

#include "app/db/dates.h"
#include "app/db/sql.h"
#include "app/db/vbtext.h"
#include "documents/documentkind.h"

namespace documents {
namespace {

// The serial digits follow the letter and the six date digits.
constexpr int kSerialStart = 7;

} // namespace

QString nextSerial(const QStringList& numbersInTextOrder) {
    if (numbersInTextOrder.isEmpty())
        return QStringLiteral("0001");
    qint64 serial = qint64(db::vbVal(numbersInTextOrder.last().right(4))) + 1;
    if (serial > 9999) {
        for (const QString& number : numbersInTextOrder)
            serial = qMax(serial, qint64(db::vbVal(number.mid(kSerialStart))) + 1);
    }
    return QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

QString nextDocumentNumber(const DocumentKind& kind, const QDate& today) {
    const db::RecordSet numbers =
        db::query(QStringLiteral("SELECT DISTINCT %1 AS number FROM %2 WHERE djrq = ? ORDER BY %1")
                      .arg(kind.numberColumn, kind.headerTable),
                  {db::isoDate(today)});
    QStringList texts;
    for (int i = 0; i < numbers.recordCount(); ++i)
        texts << db::vbText(numbers.valueAt(i, QStringLiteral("number")));
    return db::vbTrim(kind.letter + today.toString(QStringLiteral("yyMMdd")) + nextSerial(texts));
}

bool numberExists(const DocumentKind& kind, const QString& number) {
    return db::query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(kind.headerTable, kind.numberColumn),
                     {number})
               .recordCount() > 0;
}

} // namespace documents
