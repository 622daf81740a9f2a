#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace documents {

struct DocumentKind;

// The daily serial that follows the day's numbers (given in text order): one more than the last four
// characters of the highest number read as a number, "0001" for the first, at least four digits.
QString nextSerial(const QStringList& numbersInTextOrder);
// A serial filled with "0" to four digits; a longer one stands as it is.
QString serialText(qint64 serial);

// The number a new document of today gets: letter, yymmdd and the daily serial, stepping over every
// number already stored on any day.
QString nextDocumentNumber(const DocumentKind& kind, const QDate& today);

// Whether a stored header, of any day, holds this number (heldlines.h): as stored, without regard to
// case.
bool numberExists(const DocumentKind& kind, const QString& number);

} // namespace documents
