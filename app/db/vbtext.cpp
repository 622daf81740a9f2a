#include "app/db/vbtext.h"

#include <charconv>
#include <string>
#include <type_traits>

namespace db {

QString vbTrim(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

namespace {

bool isAsciiDigit(char32_t c) {
    return c >= u'0' && c <= u'9';
}

// The number at the start of a text: leading blanks and tabs skipped, an optional sign, digits with an
// optional fraction, and an exponent only when digits follow it. One reading for QString and for the
// UTF-8 text the database hands its val() function; a non-ASCII unit is never a digit.
template <typename Char> double leadingNumber(const Char* text, qsizetype n) {
    const auto at = [&](qsizetype i) { return char32_t(std::make_unsigned_t<Char>(text[i])); };
    qsizetype i = 0;
    while (i < n && (at(i) == u' ' || at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (at(i) == u'+' || at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(at(i))) {
        ++i;
        ++digits;
    }
    if (i < n && at(i) == u'.') {
        ++i;
        while (i < n && isAsciiDigit(at(i))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    qsizetype end = i;
    if (i < n && (at(i) == u'e' || at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (at(j) == u'+' || at(j) == u'-'))
            ++j;
        const qsizetype exponentStart = j;
        while (j < n && isAsciiDigit(at(j)))
            ++j;
        if (j > exponentStart)
            end = j;
    }
    // Everything in [start, end) is ASCII; from_chars reads it without locale and takes no '+'.
    std::string ascii;
    ascii.reserve(size_t(end - start));
    for (qsizetype k = start; k < end; ++k)
        ascii.push_back(char(at(k)));
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(first, last, value);
    return error == std::errc() && stop == last ? value : 0.0;
}

} // namespace

double vbVal(const QString& text) {
    return leadingNumber(text.utf16(), text.size());
}

double vbValUtf8(const char* text, qsizetype size) {
    return text ? leadingNumber(text, size) : 0.0;
}

double vbVal(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return vbVal(value.toString());
    }
}

QString vbText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QStringLiteral(""); // empty, not null: it is bound as the empty text
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace db
