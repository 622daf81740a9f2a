#pragma once

#include "app/db/file/fileidentity.h"

#include <QString>
#include <optional>

namespace db {

// One program of the system per database file. The lock is on the file itself, so every name or link that
// reaches the file meets it, and the kernel drops it with the process, a crash or a kill included. Using
// holds it exclusive, or shared when the file refuses to be written; Judging holds it shared, on the file
// opened only to read, so that another program's file is never opened to write. A shared lock keeps out a
// program that writes; programs that can only read change nothing.
// It is an open file description lock (F_OFD_SETLK) on one byte past anything SQLite writes or locks: unlike
// a POSIX lock it stays when SQLite closes its descriptors of the file, and unlike flock() it stays off
// SQLite's bytes on a network folder. Yet its descriptor is one of the file's, and closing any of them drops
// SQLite's POSIX locks: a lock is released, and a refused one given up, only while the process has no
// connection to its file open.
class DatabaseLock {
public:
    enum class Purpose {
        Using,   // exclusive, on the file opened to write; shared when the file refuses to be written
        Judging, // shared, on the file opened only to read
    };

    // Locks the file at path; isHeld() is false when another program holds it. Raises DbError, with the
    // reason and what to do, when no regular file lies there or it cannot be opened or locked.
    explicit DatabaseLock(const QString& path, Purpose purpose = Purpose::Using);
    DatabaseLock(DatabaseLock&& other) noexcept;
    DatabaseLock& operator=(DatabaseLock&& other) noexcept;
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;
    ~DatabaseLock();

    bool isHeld() const { return m_descriptor >= 0; }
    // The file locked, with the lock's descriptor to open it again through (expectedopen).
    HeldFile file() const { return HeldFile(m_file, m_descriptor); }

    // Turns the lock held for Judging into one for Using on the very file judged, opened again to write
    // through the lock's descriptor and never by a name, whatever lies at it now: true, a file that refuses
    // to be written keeping its shared lock; false, no lock held, when another program took the lock
    // meanwhile. Raises DbError as the constructor does, and where the system shows no descriptors as files.
    bool takeForUse();

    // The start's two steps on the program's lock, held for the life of the process. First the lock for
    // Judging on the file at databasePath, unless it is held there already (under any name); false when
    // another program holds it. The process holds one: a lock taken on another file replaces it. Then that
    // very file taken for use (takeForUse). Each raises DbError as the constructor does.
    static bool takeForJudging(const QString& databasePath);
    static bool takeJudgedForUse();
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
