#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {

// Dates are stored as ISO text (yyyy-MM-dd); the windows show and take the month first (MM-dd-yyyy).
QString isoDate(const QDate& date);
// A stored value that is exactly a yyyy-MM-dd date; invalid for anything else.
QDate fromIsoDate(const QVariant& stored);
QString displayDate(const QDate& date);
// A stored date as the windows show it; a stored text that is no date is shown as it stands.
QString displayDate(const QVariant& stored);
// Reads a date as typed: month-day-year with "-" or "/" (one- or two-digit month and day), or ISO.
QDate parseDisplayDate(const QString& text);

} // namespace db
