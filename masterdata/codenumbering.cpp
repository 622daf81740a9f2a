#include "masterdata/codenumbering.h"

#include "app/db/statements/sql.h"

#include <QSet>

namespace masterdata {
namespace {

// The serial of a code of the letter; -1 when the code is no letter-and-digits code of it.
qint64 serialOf(QChar letter, const QString& code) {
    if (code.size() < 2 || code.at(0).toUpper() != letter.toUpper())
        return -1;
    const QString digits = code.mid(1);
    // More digits than a 64-bit serial holds is no serial the proposals could have made.
    if (digits.size() > 18)
        return -1;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    return digits.toLongLong();
}

QString codeFor(QChar letter, qint64 serial) {
    return letter + QStringLiteral("%1").arg(serial, 4, 10, QChar(u'0'));
}

} // namespace

QString nextCode(QChar letter, const QStringList& codes) {
    qint64 highest = 0;
    QSet<QString> taken;
    for (const QString& code : codes) {
        highest = qMax(highest, serialOf(letter, code));
        taken.insert(code.toUpper());
    }
    qint64 serial = highest + 1;
    while (taken.contains(codeFor(letter, serial).toUpper()))
        ++serial;
    return codeFor(letter, serial);
}

QString nextCode(QChar letter, const QList<CodeSource>& sources) {
    QStringList codes;
    for (const CodeSource& source : sources) {
        const db::RecordSet rows =
            db::query(QStringLiteral("SELECT DISTINCT %1 AS code FROM %2 WHERE %1 LIKE ?")
                          .arg(source.column, source.table),
                      {QString(letter) + u'%'});
        for (int i = 0; i < rows.recordCount(); ++i)
            codes << rows.row(i).first().toString();
    }
    return nextCode(letter, codes);
}

} // namespace masterdata
