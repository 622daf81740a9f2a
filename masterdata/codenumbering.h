#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace masterdata {

// A table column that holds codes of one letter: a header's code column, and for the catalogues the
// lines table's as well, where a code may live on without its header.
struct CodeSource {
    QString table;
    QString column;
};

// The code proposed for a new record: the letter and the serial after the highest serial among the
// codes of that letter (letter and digits only; a code with anything else after its letter counts for
// nothing), filled with "0" to four digits. A proposal already stored in any of the sources is stepped
// over, so no code is proposed twice, also past 9999. Raises DbError.
QString nextCode(QChar letter, const QList<CodeSource>& sources);
// The same over codes already read.
QString nextCode(QChar letter, const QStringList& codes);

} // namespace masterdata
