#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

// Leaves at path the database that writer has open at written as a program killed in the middle of a
// transaction leaves it: spill runs in a transaction whose pages a small cache writes into the file before
// it commits, the file and its rollback journal, hot, are copied to path and path's -journal, and the
// transaction is rolled back. False, with the reason as a warning, when a step fails or the copy is not
// torn.
bool copyWithHotJournal(sqlite3* writer, const QString& written, const QString& path,
                        const QByteArray& spill);

// Rows that a small cache spills into the file before their transaction commits: what a write of them leaves
// torn (copyWithHotJournal's spill).
extern const QByteArray spilledRows;

// What another program killed at work leaves beside its SQLite file: nothing, the log of a file in WAL mode
// holding what it wrote last, a hot journal of a write of rows, or a hot journal of a write that changed its
// tables' definitions too (the file, read as it lies, then no database at all).
enum class Leftover { None, Log, HotJournal, HotJournalOverTables };
// Writes at path another program's SQLite database, a table of notes, with leftover beside it; false, with
// the reason as a warning, when a step fails.
bool writeForeignDatabase(const QString& path, Leftover leftover);
