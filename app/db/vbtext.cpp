#include "app/db/vbtext.h"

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

bool isAsciiDigit(QChar c, int radix = 10) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0' < radix;
    return radix == 16 && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'));
}

// A whole number after &H or &O. Like the original, four hex digits or fewer are a 16-bit value
// (&HFFFF is -1) and longer ones a 32-bit value; digits past 32 bits are dropped rather than failing.
double radixValue(const QString& digits, int radix) {
    quint64 value = 0;
    qsizetype i = 0;
    for (; i < digits.size() && isAsciiDigit(digits.at(i), radix); ++i)
        value = (value * radix + QStringView(digits).mid(i, 1).toUInt(nullptr, radix)) & 0xFFFFFFFFull;
    if (value <= 0xFFFF)
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

} // namespace

double vbVal(const QString& text) {
    // Blanks, tabs and line feeds anywhere in the text are skipped: " 1 2" reads 12.
    QString packed;
    packed.reserve(text.size());
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            packed += c;
    }
    if (packed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return radixValue(packed.mid(2), 16);
    if (packed.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        return radixValue(packed.mid(2), 8);

    qsizetype i = 0;
    const qsizetype n = packed.size();
    if (i < n && (packed.at(i) == u'+' || packed.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(packed.at(i))) {
        ++i;
        ++digits;
    }
    if (i < n && packed.at(i) == u'.') {
        ++i;
        while (i < n && isAsciiDigit(packed.at(i))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    QString number = packed.left(i);
    // The exponent may be written with E or D.
    if (i < n && (packed.at(i).toUpper() == u'E' || packed.at(i).toUpper() == u'D')) {
        qsizetype j = i + 1;
        if (j < n && (packed.at(j) == u'+' || packed.at(j) == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && isAsciiDigit(packed.at(j)))
            ++j;
        if (j > expStart)
            number += u'e' + packed.mid(i + 1, j - i - 1);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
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
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text; // a null QString inside a QVariant is no Null
}

} // namespace db
