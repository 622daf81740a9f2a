#pragma once

#include "app/db/file/descriptor.h"
#include "app/db/file/fileidentity.h"
#include "app/db/file/sqlitenames.h"

#include <QString>
#include <optional>

namespace db {

// One program of the system per database file. The lock lies on the file itself, so every name or link that
// reaches the file meets it, and the kernel drops it with the process, a crash or a kill included. A lock is
// first taken to judge the file: shared, on the file opened only to read, so that another program's file is
// never opened to write to be locked. Taken for use on the very file judged, it is exclusive, or stays shared
// when the file refuses to be written. A shared lock keeps out a program that writes; programs that can only
// read change nothing.
// It is an open file description lock on one byte past anything SQLite writes or locks (lockBytes): it stays
// when SQLite closes its descriptors of the file, and stays off SQLite's bytes on a network folder. Yet its
// descriptor is one of the file's, and closing any of them drops SQLite's POSIX locks: a lock is released,
// and a refused one given up, only while the process has no connection to its file open.
class DatabaseLock {
public:
    // Locks the file at path to judge it; isHeld() is false when another program holds it for use. Raises
    // DbError, with the reason and what to do after the name said, when no regular file lies there (which is
    // not opened) or it cannot be opened or locked.
    explicit DatabaseLock(const QString& path) : DatabaseLock(path, path) {}
    DatabaseLock(const QString& path, const QString& said);
    // Locks to judge it the regular file open at file (opened to read, at path), which the lock keeps.
    DatabaseLock(Descriptor file, const QString& path);

    bool isHeld() const { return m_file.isOpen(); }
    // The file locked, with the lock's descriptor to open it again through (expectedopen).
    ExpectedFile file() const { return ExpectedFile(m_identity, m_file.get()); }

    // Takes the lock held to judge the file for use, on the very file judged, opened again to write through
    // the lock's descriptor and never by a name, whatever lies at it now: true, a file that refuses to be
    // written keeping its shared lock (writeRefusal() then says why); false, no lock held, when another
    // program took the lock meanwhile or none was held.
    // Raises DbError as the constructor does, and where the system shows no descriptors as files (/proc).
    bool takeForUse();
    // Why the file taken for use refused to be opened to write, as an error number; 0 when it did not.
    int writeRefusal() const { return m_writeRefusal; }

    // The start's two steps on the program's lock, held for the life of the process. First the lock to judge
    // the database file of names, unless it is held there already (under any name); false when another
    // program holds it. The process holds one: a lock taken on another file replaces it. Then that very file
    // taken for use (takeForUse). Each raises DbError as the constructor does, naming names.name.
    static bool takeForJudging(const DatabaseNames& names);
    static bool takeJudgedForUse();
    // True when the program's lock is on the file at path (under any name) and held alone, not shared
    // with programs that can only read: no other program of the system has the file open.
    static bool heldAloneOn(const QString& path);
    // The file the program's lock is on; none when it holds none.
    static std::optional<ExpectedFile> lockedFile();

private:
    DatabaseLock() = default;
    static DatabaseLock& programLock();
    bool isOn(const QString& path) const;

    QString m_path;
    Descriptor m_file;
    FileIdentity m_identity;
    bool m_forUse = false;
    bool m_exclusive = false;
    int m_writeRefusal = 0;
};

} // namespace db
