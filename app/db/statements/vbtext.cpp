#include "app/db/statements/vbtext.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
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

// What a character of a number means to the reading: a Chinese input method in full-width mode types
// digits, sign and point as full-width forms (U+FF10 …) and the blank as the ideographic space U+3000,
// which read as their ASCII counterparts. Any other non-ASCII character ends the number.
char32_t asciiCounterpart(char32_t c) {
    if (c >= U'０' && c <= U'９')
        return c - U'０' + U'0';
    switch (c) {
    case U'＋':
        return U'+';
    case U'－':
        return U'-';
    case U'．':
        return U'.';
    case U'\u3000':
        return U' ';
    default:
        return c;
    }
}

// One reading for QString and for the UTF-8 text the database hands its val() function.
template <typename Char> class ValReader {
public:
    ValReader(const Char* text, qsizetype n) {
        // Blanks, tabs and line feeds anywhere in the text are skipped: " 1 2" reads 12.
        m_packed.reserve(size_t(n));
        for (qsizetype i = 0; i < n; ++i) {
            const char32_t c = asciiCounterpart(nextCharacter(text, n, i));
            if (c == u' ' || c == u'\t' || c == u'\n')
                continue;
            m_packed.push_back(c < 0x80 ? char(c) : '\x7f'); // anything else ends the number
        }
    }

    double value() const {
        if (startsWithRadix('H'))
            return radixValue(2, 16);
        if (startsWithRadix('O'))
            return radixValue(2, 8);
        return decimalValue();
    }

private:
    static bool isDigit(char c, int radix = 10) {
        if (c >= '0' && c <= '9')
            return c - '0' < radix;
        return radix == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    }
    static int digitValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        return (c | 0x20) - 'a' + 10;
    }

    bool startsWithRadix(char letter) const {
        return m_packed.size() >= 2 && m_packed[0] == '&' && (m_packed[1] & ~0x20) == letter;
    }

    // A whole number after &H or &O. Like the original, four hex digits or fewer are a 16-bit value
    // (&HFFFF is -1) and longer ones a 32-bit value; digits past 32 bits are dropped rather than failing.
    double radixValue(size_t from, int radix) const {
        quint64 value = 0;
        for (size_t i = from; i < m_packed.size() && isDigit(m_packed[i], radix); ++i)
            value = (value * radix + digitValue(m_packed[i])) & 0xFFFFFFFFull;
        if (value <= 0xFFFF)
            return double(qint16(quint16(value)));
        return double(qint32(quint32(value)));
    }

    // An optional sign, digits with an optional fraction, and an exponent (E or D) only when digits
    // follow it.
    double decimalValue() const {
        const size_t n = m_packed.size();
        size_t i = 0;
        if (i < n && (m_packed[i] == '+' || m_packed[i] == '-'))
            ++i;
        size_t digits = 0;
        for (; i < n && isDigit(m_packed[i]); ++i)
            ++digits;
        if (i < n && m_packed[i] == '.') {
            for (++i; i < n && isDigit(m_packed[i]); ++i)
                ++digits;
        }
        if (digits == 0)
            return 0.0;
        std::string number = m_packed.substr(0, i);
        if (i < n && (m_packed[i] == 'e' || m_packed[i] == 'E' || m_packed[i] == 'd' || m_packed[i] == 'D')) {
            size_t j = i + 1;
            if (j < n && (m_packed[j] == '+' || m_packed[j] == '-'))
                ++j;
            const size_t exponentStart = j;
            while (j < n && isDigit(m_packed[j]))
                ++j;
            if (j > exponentStart)
                number += 'e' + m_packed.substr(i + 1, j - i - 1);
        }
        // from_chars reads without locale and takes no '+'.
        const char* first = number.data();
        const char* last = first + number.size();
        if (*first == '+')
            ++first;
        double value = 0.0;
        const auto [stop, error] = std::from_chars(first, last, value);
        if (stop != last)
            return 0.0;
        if (error == std::errc::result_out_of_range) // the reading leaves value as it was
            return pastLargest(number) ? (number[0] == '-' ? -HUGE_VAL : HUGE_VAL) : 0.0;
        return error == std::errc() ? value : 0.0;
    }

    // Whether a number out of a double's range is past its largest (rather than below its smallest):
    // such a number reads as infinite, which every check of a quantity refuses, and never as 0.
    static bool pastLargest(const std::string& number) {
        long long power = 0; // of ten, of the first significant digit
        bool significant = false;
        bool fraction = false;
        size_t i = 0;
        for (; i < number.size() && number[i] != 'e'; ++i) {
            const char c = number[i];
            if (c == '.')
                fraction = true;
            else if (isDigit(c) && (significant || c != '0')) {
                if (!significant)
                    power = fraction ? power - 1 : 0;
                else if (!fraction)
                    ++power;
                significant = true;
            } else if (c == '0' && fraction)
                --power;
        }
        long long exponent = 0;
        const bool negative = i + 1 < number.size() && number[i + 1] == '-';
        for (++i; i < number.size(); ++i)
            if (isDigit(number[i]))
                exponent = std::min(exponent * 10 + (number[i] - '0'), 1LL << 40);
        return significant && power + (negative ? -exponent : exponent) > 0;
    }

    // The character at i, leaving i on its last unit. UTF-16 characters outside the first plane and
    // UTF-8 sequences longer than three bytes are never part of a number and need no decoding.
    static char32_t nextCharacter(const Char* text, qsizetype n, qsizetype& i) {
        const auto unit = char32_t(std::make_unsigned_t<Char>(text[i]));
        if constexpr (sizeof(Char) == 1) {
            if ((unit & 0xF0) == 0xE0 && i + 2 < n) {
                const auto second = char32_t(std::make_unsigned_t<Char>(text[i + 1]));
                const auto third = char32_t(std::make_unsigned_t<Char>(text[i + 2]));
                i += 2;
                return ((unit & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F);
            }
        }
        return unit;
    }

    std::string m_packed;
};

} // namespace

double vbVal(const QString& text) {
    return ValReader(text.utf16(), text.size()).value();
}

double vbValUtf8(const char* text, qsizetype size) {
    return text ? ValReader(text, size).value() : 0.0;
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

bool isTypedNumber(const QString& text) {
    static const QRegularExpression typed(
        QRegularExpression::anchoredPattern(QStringLiteral("[-－]?[0-9０-９]*[.．]?[0-9０-９]*")));
    return typed.match(text).hasMatch();
}

QString withoutNul(const QString& text) {
    return text.contains(QChar(0)) ? QString(text).remove(QChar(0)) : text;
}

QByteArray withoutNul(QByteArray utf8) {
    if (utf8.contains('\0'))
        utf8.replace(QByteArrayView("\0", 1), QByteArrayView());
    return utf8;
}

QByteArray nocaseFolded(QByteArray utf8) {
    for (char& c : utf8)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return utf8;
}

std::optional<QString> plainNumber(const QString& typed) {
    const QString text = withoutNul(typed);
    const auto blank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u3000';
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    QString number = text.mid(begin, end - begin);
    if (number.isEmpty())
        return number;
    static const QRegularExpression signedNumber(
        QRegularExpression::anchoredPattern(QStringLiteral("([+＋]|[-－])?[0-9０-９]*[.．]?[0-9０-９]*")));
    static const QRegularExpression digit(QStringLiteral("[0-9０-９]"));
    if (!signedNumber.match(number).hasMatch() || !number.contains(digit))
        return std::nullopt;
    if (number.front() == u'+' || number.front() == u'＋')
        number.remove(0, 1);
    return number;
}

QString vbText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QStringLiteral(""); // empty, not null: it is bound as the empty text
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text; // a null QString inside a QVariant is no Null
}

} // namespace db
