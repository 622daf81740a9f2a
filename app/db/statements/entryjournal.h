#pragma once

#include "app/db/statements/connection.h"

#include <QList>
#include <QString>
#include <functional>

namespace db {

// The journal of the entries the windows have open (open_entries): the window, the number or code of the
// record, and whether it is a new record or an edited one. What an entry writes before it is confirmed
// (a new document's or item's lines, an edited document taken out of the stock totals) is recorded by
// the action that opens the entry, in that action's transaction, and the action that ends the entry
// ends its row in its own; so whatever a crash interrupts, the journal says what is left open. Every
// function here but finishOpenEntries runs inside the caller's transaction.
//
// A window's name is compared without regard to case, everywhere, as a window's kind is found by its
// name: a row under the name in another case (a restored file may hold one) is the same window's entry,
// found, finished and ended with it. The number compares as its column does, without regard to case.

// Whether a record is open in an entry, and how.
enum class Open { None, New, Edited };

// How the journal holds the record number of window: None when it holds no entry on it.
Open journalEntry(const QString& window, const QString& number);
// Records an entry on number; the journal holds none on it yet.
void recordEntry(const QString& window, const QString& number, Open open);
// A new record's number is typed over: its entry follows it.
void renumberEntry(const QString& window, const QString& from, const QString& to);
// The entry on number ended.
void endEntry(const QString& window, const QString& number);
// Deletes the rows of linesTable under number (in column) that no row of headerTable holds under it: the
// lines of a new record never confirmed. Returns how many it deleted.
int dropUnheldLines(const QString& linesTable, const QString& headerTable, const QString& column,
                    const QString& number);

// One row of the journal.
struct OpenEntry {
    QString window;
    QString number;
    Open open = Open::None;
    qint64 id = 0; // the row's own
};

// The rows of the journal on connection, in the order they were recorded. A file made before the journal
// (one looked into before it may replace the database) has none.
QList<OpenEntry> openEntries(Connection connection);

// What a feature does at start-up with the entries its windows left open.
struct EntryFinisher {
    // Whether a window of that name is the feature's.
    std::function<bool(const QString& window)> owns;
    // Undoes what the entry wrote as 取消 would have, inside the caller's transaction, and returns what
    // it put right for the operator (empty when nothing needed it); the journal ends the entry itself. Raises
    // DbError with what stands in the way.
    std::function<QString(const OpenEntry& entry)> finish;
    // What the operator is told of an entry that could not be finished, for that reason (a sentence);
    // ownData when the reason lies in what the entry's record holds (DataError), not in the file's state.
    std::function<QString(const OpenEntry& entry, const QString& reason, bool ownData)> unfinished;
};

// Where the open entries come from, which the operator is told: left by a program of this file that did
// not end in order (finished at the start), or held by a file just restored (finished by the restore).
enum class Finishing { AtStart, AfterRestore };

// What the operator is told; each empty when there is nothing to say.
struct FinishedEntries {
    QString putRight; // the entries finished
    QString leftOpen; // the entries that could not be, left recorded for the next start
};

// Finishes every open entry through the finisher that owns its window, each in a transaction of its own
// that ends the entry's rows: one that cannot be finished stays recorded as it was and the others are
// finished all the same. A row whose window no finisher owns is dropped: no window of this program has
// anything open under it.
FinishedEntries finishOpenEntries(const QList<EntryFinisher>& finishers, Finishing finishing);

} // namespace db
