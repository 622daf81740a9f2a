/*
 * Builds SQLite files the way another program's crash would leave them, using the SQLite C API
 * directly rather than the app's connection. writeForeignDatabase opens a writer on path. For the
 * hot-journal leftovers it opens it on a ".writing" sibling instead, then creates a notes table.
 * For those leftovers it hands the writer to copyWithHotJournal. That function runs a large write
 * in an open transaction with a tiny page cache so pages reach the file, copies the file and its
 * journal to path, then rolls back. The sibling is removed afterwards, so only the copies taken
 * mid-transaction stay at path.
 */
#include "tests/support/hotjournal.h"

#include <QFile>
#include <QtDebug>
#include <sqlite3.h>

namespace {

// sqlite3_exec runs the statements in sql in order and stops at the first that fails; that
// statement's message becomes the warning.
bool run(sqlite3* writer, const QByteArray& sql) {
    if (sqlite3_exec(writer, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    qWarning("%s", sqlite3_errmsg(writer));
    return false;
}

// A file that cannot be opened reads as empty, so a comparison against it simply sees a
// difference.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An unreadable source copies as an empty file; failure means the destination could not be opened
// or took fewer bytes than were read.
bool copied(const QString& from, const QString& to) {
    QFile file(to);
    const QByteArray bytes = contents(from);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    qWarning() << "cannot write" << to;
    return false;
}

// Statements making 150 tables of long names, whose definitions fill several pages.
QByteArray manyTables(const char* name) {
    QByteArray sql;
    for (int i = 0; i < 150; ++i)
        sql += "CREATE TABLE " + QByteArray(name) + "_of_a_long_name_" + QByteArray::number(i) +
               " (text TEXT); ";
    return sql;
}

} // namespace

// Each row is hex(zeroblob(500)), a 1000-character text, so 2000 rows make about 2,000,000
// characters. That is far more than a cache of a few pages holds, so pages must spill into the
// file before commit.
const QByteArray spilledRows =
    "CREATE TABLE spilled (text TEXT); "
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
    "INSERT INTO spilled SELECT hex(zeroblob(500)) FROM n";

bool writeForeignDatabase(const QString& path, Leftover leftover) {
    // The journal cases write at a sibling so that path only ever receives the copies taken in the
    // middle of the transaction.
    const bool journal = leftover == Leftover::HotJournal || leftover == Leftover::HotJournalOverTables;
    const QString written = journal ? path + ".writing" : path;
    sqlite3* writer = nullptr;
    // sqlite3_open can hand back a handle even when it fails, so it is closed on that path too.
    if (sqlite3_open(QFile::encodeName(written).constData(), &writer) != SQLITE_OK) {
        sqlite3_close(writer);
        return false;
    }
    bool made = true;
    if (leftover == Leftover::Log) {
        // Closed as a killed program leaves it: what it wrote only in the log beside the file.
        made = run(writer, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0") &&
               sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK;
    }
    // In the Log case this insert stays in the -wal file beside path: automatic checkpoints are
    // off, and closing does not checkpoint.
    made = made && run(writer, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('note')");
    if (leftover == Leftover::HotJournalOverTables)
        made = made && run(writer, manyTables("notes"));
    if (made && journal)
        made = copyWithHotJournal(writer, written, path,
                                  leftover == Leftover::HotJournalOverTables
                                      ? "PRAGMA cache_size = 2; " + manyTables("more_notes") + spilledRows
                                      : spilledRows);
    sqlite3_close(writer);
    if (journal)
        QFile::remove(written);
    return made;
}

bool copyWithHotJournal(sqlite3* writer, const QString& written, const QString& path,
                        const QByteArray& spill) {
    // The file is read before the transaction begins, so afterwards the copy can be compared with
    // it to see whether uncommitted pages reached the file.
    const QByteArray committed = contents(written);
    // DELETE mode gives a rollback journal beside written, and a 5-page cache forces dirty pages
    // out to the file. BEGIN is left open so both copies are taken mid-transaction.
    if (!run(writer, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 5; BEGIN; " + spill))
        return false;
    // The journal's existence is checked first, since a copy of the file taken without it would
    // carry no hot journal.
    const bool left = QFile::exists(written + "-journal") && copied(written, path) &&
                      copied(written + "-journal", path + "-journal");
    const bool torn = contents(path) != committed;
    // The rollback runs even when copying failed, so the writer always leaves its transaction
    // before the function returns.
    if (!run(writer, "ROLLBACK") || !left)
        return false;
    if (!torn)
        qWarning("the transaction did not spill into the file");
    return torn;
}
