#pragma once

#include <QString>

namespace db {

// One program of the system per database file: two programs on one file would each take an edited
// document out of the totals and put it back, and number two new documents alike. The lock is an
// exclusive flock() on a file beside the database, "<database>-lock", held for the life of the process:
// - the kernel drops it with the process, so a crash, a kill or a power loss never leaves it behind
//   (QLockFile judges a stale lock by a recorded process id and host, which a recycled id or another
//   machine on a shared folder defeats);
// - it is not on the database file itself, whose POSIX locks belong to SQLite and are all released
//   when any descriptor of the file in the process closes, and which a restore replaces by another
//   file: the lock file is never replaced, so the lock holds across a restore.
class DatabaseLock {
public:
    // Takes the lock for the database at databasePath; false when another process holds it. A process
    // holds one lock: taking another releases the one held. Raises DbError when the lock file can be
    // neither made nor opened.
    static bool acquire(const QString& databasePath);
    static QString lockPath(const QString& databasePath);
};

} // namespace db
