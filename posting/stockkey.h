#pragma once

#include "posting/stockclass.h"

#include <QByteArray>
#include <QVariantList>
#include <optional>

namespace db {
class RecordSet;
class Row;
} // namespace db

namespace posting {

// The stock key that meets a document line with its total row. Posting binds each key column's value of a
// line as a text (db::vbText: a missing value is the empty text; a NUL dropped, db::withoutNul) and meets
// the row by `column = ?` on each key column, which compares without regard to case (NOCASE): a Null, a
// number or a blob in a total's key column meets no line. A pass over many lines and totals read in place
// (the restore's check of the totals) meets them the same way, through keys that are equal exactly when
// posting's condition would meet them.

// The condition on a totals table that meets a key's row, its marks in the order of the key columns.
QString keyCondition(const StockClass& stock);
// The texts posting binds for the key of line row of lines, in the order of the key columns.
QVariantList boundKey(const StockClass& stock, const db::RecordSet& lines, int row);

// A cell read in place as the text posting binds for it, in UTF-8.
QByteArray boundText(const db::Row& row, int column);
// A cell read in place as `column = ?` meets bound texts: its text when it is a text without a NUL;
// nothing for any other cell, which no bound text meets. Not folded.
std::optional<QByteArray> metText(const db::Row& row, int column);
// The key of a line whose first cells are the key columns, in their order, as posting binds it.
QByteArray lineKey(const db::Row& row, int keyLength);
// The key of a total row whose first cells are the key columns, as posting's condition meets it.
QByteArray totalKey(const db::Row& row, int keyLength);

} // namespace posting
