/*
 * Stores dates as yyyy-MM-dd text and shows them month first, reading typed dates in either order.
 */
#include "app/db/statements/dates.h"

#include "app/db/statements/vbtext.h"

#include <QRegularExpression>

namespace db {

QString isoDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate fromIsoDate(const QVariant& stored) {
    // The whole value: a date with anything after it could never be selected as a day again.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString text = vbText(stored);
    return iso.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
}

QString displayDate(const QDate& date) {
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

QString displayDate(const QVariant& stored) {
    const QDate date = fromIsoDate(stored);
    // A stored value that is not an exact ISO date, such as free text, is shown unchanged.
    return date.isValid() ? displayDate(date) : vbText(stored);
}

QDate parseDisplayDate(const QString& text) {
    const QString trimmed = vbTrim(text);
    static const QRegularExpression monthFirst(QStringLiteral("^(\\d{1,2})[-/](\\d{1,2})[-/](\\d{4})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})$"));
    // Month-first is tried before year-first. "3/7/2024" reads as March 7, while "2024-03-07"
    // matches only the year-first pattern. An impossible day such as 13/40/2024 yields an invalid
    // QDate.
    if (const auto match = monthFirst.match(trimmed); match.hasMatch())
        return QDate(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
    if (const auto match = yearFirst.match(trimmed); match.hasMatch())
        return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return {};
}

} // namespace db
