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
