#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace documents {

struct DocumentKind;

// The daily serial that follows the day's numbers (given in text order): one more than the last four
// characters of the highest number read as a number, "0001" for the first, at least four digits.
// Once a day runs past 9999 the serial follows the highest serial of the day taken as a number, so no
// number is proposed twice.
QString nextSerial(const QStringList& numbersInTextOrder);

// The number a new document of today gets: letter, yymmdd and the daily serial.
QString nextDocumentNumber(const DocumentKind& kind, const QDate& today);

// Whether a header with exactly this number is stored, on any day.
bool numberExists(const DocumentKind& kind, const QString& number);

} // namespace documents
