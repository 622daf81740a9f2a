#pragma once

#include <QString>

namespace documents {

struct DocumentKind;

// The journal of the entries the document windows have open (open_entries). A new document's lines are
// stored as they are typed, before its header; an edited document is out of the stock totals until the
// entry ends. Each change that opens, moves or ends an entry writes its journal row in the change's own
// transaction, so whatever a crash interrupts, the journal says what is left open, and the next start
// finishes it as 取消 would have. Every function here but finishOpenEntries runs inside the caller's
// transaction.

// Whether a document is open in an entry, and how.
enum class Open { None, New, Edited };

// Puts the stored lines of a number into the stock totals, or takes them out; an empty number has no
// document and moves nothing. Returns how many lines it moved.
enum class StockMove { Post, Unpost };
int moveStock(const DocumentKind& kind, StockMove move, const QString& number);

// A new document is entered under number. Lines that no header holds under it (left by an entry that
// was never finished) are deleted first: the new document starts without them.
void openNewEntry(const DocumentKind& kind, const QString& number);
// A stored document is taken out of the stock totals for an edit. An entry left open on it (a 取消 that
// failed and was left) is finished first, so the document is taken out once.
void openEditEntry(const DocumentKind& kind, const QString& number);
// The number of a new document is typed over. Call it before its lines follow to the new number: lines
// that no header holds under the new number are deleted, as in openNewEntry.
void renumberNewEntry(const DocumentKind& kind, const QString& from, const QString& to);
// The entry on number ended by a confirm: its journal row goes.
void closeEntry(const DocumentKind& kind, const QString& number);
// Finishes the entry on number as 取消 does: a new document's lines that no header holds are deleted,
// an edited document's stored lines are posted again; its journal row goes. Returns how many lines it
// deleted or posted. What the entry's cancel and the start-up both do.
int finishEntry(const DocumentKind& kind, const QString& number, Open open);
// Finishes an entry left open on number, if there is one: what an action that takes a stored document
// (delete) does first.
void finishLeftEntry(const DocumentKind& kind, const QString& number);

// Finishes every open entry, all in one transaction: what the start-up does before the log-in. Returns
// the message that says which documents were put right; empty when nothing needed it.
QString finishOpenEntries();

} // namespace documents
