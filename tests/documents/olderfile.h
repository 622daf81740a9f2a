#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <utility>

namespace documents {
struct DocumentKind;
}

// What a file of an older version, or one mended by hand, may hold for a kind: headers dated 19 April
// 2004 in 成品仓库 under numbers stored as they stand (Null, empty, blanks, blanks after the number, two
// alike but for case: the unique index on the number is dropped), and lines of the fixture's Table in
// 成品仓库 under the given numbers, each with its quantity. The lines a header holds are posted; the others
// are no document's and never were.
void plantOlderDocuments(const documents::DocumentKind& kind, const QVariantList& headerNumbers,
                         const QList<std::pair<QString, double>>& lines);

// The lines of a kind that no header holds, as id|number|quantity|warehouse, in the order they were stored.
QStringList linesNoHeaderHolds(const documents::DocumentKind& kind);
