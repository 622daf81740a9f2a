#pragma once

#include "app/db/statements/recordset.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace documents {

struct DocumentKind;

// Which lines a document holds. A line belongs to its document by number alone: every stored header of
// its kind whose number, as stored (blanks and all), equals the line's as the number columns compare
// them, without regard to case, holds it. A header without a number (Null) holds none; lines that no
// header holds are no document's: never listed as one's, never taken out of the stock totals nor put
// in. The window's list, the document entry (编辑, 确认, 取消, 删除), the journal of open entries and its
// finishing at the start, the print, the movement lists, the tidy and the restore's check all go by this
// one answer, the rule of lines and their headers (app/db/statements/heldrows.h) on the number columns.

// The number a header holds its lines under: its number as stored, a Null one as a null string, which
// binds as Null and so meets no line; none when it holds a NUL, which no number the program binds ever
// does (db::withoutNul), so that no line is found under it.
std::optional<QString> holdingNumber(const QVariant& headerNumber);

// The rows of kind held under a number: an SQL condition on the lines table (or, for whether a header
// holds the number, the header table), bound to the number; on the table the query names table, if given.
QString heldUnder(const DocumentKind& kind, const QString& table = {});
// A line held by a header: an SQL condition joining the row lines of the lines table of kind to the row
// header of its header table.
QString heldBy(const DocumentKind& kind, const QString& lines, const QString& header);
// Every column of the lines of kind held under number.
db::RecordSet linesHeldUnder(const DocumentKind& kind, const QString& number);
// The lines of kind that some stored header holds: an SQL condition on a row of the lines table.
QString heldByAHeader(const DocumentKind& kind);

} // namespace documents
