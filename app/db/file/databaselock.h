#pragma once

#include "app/db/file/fileidentity.h"

#include <QString>
#include <optional>

namespace db {

// One program of the system per database file: two programs on one file would each take an edited
// document out of the totals and put it back, and number two new documents alike. The lock is on the
// database file itself, not on a name: every path or link that reaches the file meets it, and there is
// no file beside the database that could be deleted or replaced to lose it, nor one to create in a
// folder the program may not write to. It is an open file description lock (fcntl F_OFD_SETLK) on one
// byte far past anything SQLite writes or locks:
// - the kernel drops it with the process, so a crash, a kill or a power loss never leaves it behind;
// - unlike a POSIX lock it belongs to its own descriptor, so SQLite closing its descriptors of the file
//   leaves it in place;
// - unlike flock(), which NFS and SMB turn into a lock on the whole file, it stays off the bytes SQLite
//   reads and locks on a network folder too.
// A program that may only read the file takes it shared: it is refused while a program that can write
// holds the file, and keeps such a program out; programs that can only read change nothing. A file not yet
// judged to be a database of this system is locked shared too, opened only to read (Judging): a file of
// another program is never opened to write.
// Its descriptor is a descriptor of the database file, and closing any descriptor of a file releases
// every POSIX lock the process holds on it, SQLite's included: a lock is released, and a refused one
// given up, only while the process has no connection to its file open.
class DatabaseLock {
public:
    enum class Purpose {
        Using,   // exclusive, on the file opened to write; shared when the file refuses to be written
        Judging, // shared, on the file opened only to read
    };

    // Locks the file at path; isHeld() is false when another program holds it. Raises DbError, with the
    // reason and what to do, when the file cannot be opened for it.
    explicit DatabaseLock(const QString& path, Purpose purpose = Purpose::Using);
    DatabaseLock(DatabaseLock&& other) noexcept;
    DatabaseLock& operator=(DatabaseLock&& other) noexcept;
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;
    ~DatabaseLock();

    bool isHeld() const { return m_descriptor >= 0; }
    // The file locked, with the lock's descriptor to open it again through (expectedopen).
    HeldFile file() const { return HeldFile(m_file, m_descriptor); }

    enum class Taking { Taken, HeldByAnother, Replaced };
    // Takes the lock held for judging the file again for using it, on the very file judged, opened again to
    // write through the descriptor that holds it (where the system shows descriptors as files, else at path,
    // which must still lead to it): HeldByAnother when another program took the lock meanwhile, Replaced
    // when another file took the name. A file that refuses to be written keeps its shared lock.
    Taking takeForUse(const QString& path);

    // Takes the program's lock, held for the life of the process, on the database file at databasePath;
    // false when another program holds it. A process holds one: taking another releases the one held. Raises
    // DbError as the constructor does. To judge the file, it is taken for Judging; taken for Using on the
    // file it holds for judging, it is taken over (takeForUse; replacedWhileOpeningReason when another file
    // took the name); held for using that file already (under any name), it stays.
    static bool acquire(const QString& databasePath, Purpose purpose = Purpose::Using);
    // True when the program's lock is on the file at path (under any name) and held alone, not shared
    // with programs that can only read: no other program of the system has the file open.
    static bool heldAloneOn(const QString& path);
    // The file the program's lock is on; none when it holds none.
    static std::optional<HeldFile> lockedFile();

private:
    DatabaseLock() = default;
    static DatabaseLock& programLock();
    bool isOn(const QString& path) const;
    void release();

    int m_descriptor = -1;
    bool m_exclusive = false;
    Purpose m_purpose = Purpose::Using;
    FileIdentity m_file;
};

} // namespace db
