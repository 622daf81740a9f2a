#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace db {

// Trim as the stock room has always trimmed: ASCII blanks only. Tabs, line breaks and the ideographic
// space U+3000 that Chinese input methods produce are kept.
QString vbTrim(const QString& text);

// The number with which a text begins (sign, digits, fraction, exponent), read as the original's Val:
// blanks, tabs and line feeds anywhere are skipped, &H and &O begin a hexadecimal or octal whole
// number; 0 when it begins with none. Null and empty values read as 0.
double vbVal(const QString& text);
double vbVal(const QVariant& value);
// The same reading of UTF-8 text, as the database hands it over.
double vbValUtf8(const char* text, qsizetype size);

// Whether a text is a number as a clerk types it key by key, or the start of one ("", "-", "12."): a
// minus sign, digits and at most one point, in ASCII or full-width forms.
bool isTypedNumber(const QString& text);
// A whole text read as the number a clerk means by it: a typed number with a digit, a NUL in it, the blanks
// around it (spaces, tabs, line breaks, the ideographic space) and a plus sign before it dropped, as a paste
// from a spreadsheet or an input method brings them. Returns that number as a typed text, empty for a blank
// text (no number), or nothing for a text whose meaning is in doubt ("1,000", "1e5", "-", "12箱"), which
// no number cell may take.
std::optional<QString> plainNumber(const QString& text);

// A text as every statement binds it, and so as the database stores and finds it: without NUL
// characters. SQLite's case-blind comparison stops at a NUL, so texts that differ only past one would be
// one stock key to posting and two to anything that reads them; a pasted NUL is dropped.
QString withoutNul(const QString& text);
// The same for UTF-8 text as the database hands it over.
QByteArray withoutNul(QByteArray utf8);
// UTF-8 text without a NUL as a NOCASE column compares it with a bound text: two texts are equal there
// exactly when these are. ASCII letters without regard to case, every other byte as it stands.
QByteArray nocaseFolded(QByteArray utf8);

// A value as text the way the stock room writes it into statements: Null as the empty text, numbers in
// their shortest decimal form. The result is never a null QString, so it binds as text.
QString vbText(const QVariant& value);

} // namespace db
