#pragma once

#include "app/db/statements/entryjournal.h"

#include <QString>
#include <QVariantList>

namespace documents {

struct DocumentKind;

// The document windows' entries in the journal of open entries (app/db/statements/entryjournal.h). A new
// document's lines are stored as they are typed, before its header; an edited document is out of the
// stock totals for as long as the journal holds it as edited, whatever ended its window: the one rule
// that edit, confirm, cancel, delete and the start-up keep. Every function here runs inside the caller's
// transaction.

using Open = db::Open;

// Puts the lines held under a number (heldlines.h) into the stock totals, or takes them out; an empty
// number or one of blanks too, under which an older version's document holds its lines. Returns how
// many lines it moved.
enum class StockMove { Post, Unpost };
int moveStock(const DocumentKind& kind, StockMove move, const QString& number);

// A new document is entered under number. Lines that no header holds under it (left by an entry that
// was never finished) are deleted first: the new document starts without them.
void openNewEntry(const DocumentKind& kind, const QString& number);
// A stored document is taken out of the stock totals for an edit, and recorded as edited. An edit left
// open on it (a 取消 that was refused and left, or a start-up that could not finish it) has it out
// already: the edit takes it over.
void openEditEntry(const DocumentKind& kind, const QString& number);
// The number of a new document is typed over. Call it before its lines follow to the new number: lines
// that no header holds under the new number are deleted, as in openNewEntry.
void renumberNewEntry(const DocumentKind& kind, const QString& from, const QString& to);
// Whether undoing an entry puts the stored lines under its number back into the stock totals: an
// edited document's, while a header holds the number. Lines that no header holds are no document's (a
// hand-mended or restored file may hold an edit on such a number): they stay out of the totals. The
// one rule of the start-up, the entry's cancel and the restore's check.
bool undoPostsLines(Open open, bool headerHoldsNumber);
// Cancels the entry on number as 取消 does: what it wrote is undone (a new document's lines that no
// header holds are deleted, an edited document's stored lines are posted again: undoPostsLines), then
// the entry ends (db::endEntry). The start-up undoes what is left open the same way.
void cancelEntry(const DocumentKind& kind, const QString& number, Open open);
// Before the headers of kind that match condition (an SQL condition on the header table, bound to
// values) are deleted: the lines they hold and no other header holds go with them. Those lines are
// taken out of the stock totals first, once (an edit left open on their number has them out already),
// and the journal's entry on their number ends. Lines belong to a header by number alone: where another
// header holds the same number, they are its lines and stay as they are, posted or not. A header
// without a number holds no lines.
void dropLinesOfDeletedHeaders(const DocumentKind& kind, const QString& condition,
                               const QVariantList& values = {});

// What the start-up does with the document windows' open entries.
db::EntryFinisher documentEntryFinisher();

} // namespace documents
