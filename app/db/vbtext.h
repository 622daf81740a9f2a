#pragma once

#include <QString>
#include <QVariant>

namespace db {

// Trim as the stock room has always trimmed: ASCII blanks only. Tabs, line breaks and the ideographic
// space U+3000 that Chinese input methods produce are kept.
QString vbTrim(const QString& text);

// The number with which a text begins (sign, digits, fraction, exponent), read as the original's Val:
// blanks, tabs and line feeds anywhere are skipped, &H and &O begin a hexadecimal or octal whole
// number; 0 when it begins with none. Null and empty values read as 0.
double vbVal(const QString& text);
double vbVal(const QVariant& value);

// A value as text the way the stock room writes it into statements: Null as the empty text, numbers in
// their shortest decimal form. The result is never a null QString, so it binds as text.
QString vbText(const QVariant& value);

} // namespace db
