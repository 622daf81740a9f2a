#pragma once

#include <QString>

namespace db {

// Which rows of a lines table a header holds (a document's lines, an item's lines). A line belongs to
// its header by the key column alone: every row of the header table whose key equals the line's, as the
// key column compares them (its collation: without regard to case where it is declared so; blanks
// count), holds it. A Null key holds none and is held by none. Whatever asks which lines a header
// holds builds its SQL from these conditions.

// The rows held under a key: an SQL condition on a table holding keyColumn (qualified as the query
// names it). The key is an SQL expression: a bound value unless another is given, such as a header's
// key column for a join.
QString heldUnder(const QString& keyColumn, const QString& key = QStringLiteral("?"));
// The rows of a lines table that some row of headerTable holds: an SQL condition on a row of the lines
// table.
QString heldByAHeader(const QString& keyColumn, const QString& headerTable);

} // namespace db
