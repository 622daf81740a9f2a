#pragma once

#include "app/db/file/fileidentity.h"
#include "app/db/statements/dberror.h"

#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace db {

// An open file, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }
    // Closes the file now.
    void close() { Descriptor closing(std::exchange(m_descriptor, -1)); }

private:
    int m_descriptor;
};

// Reads from file until buffer is full or the file ends; returns how much it read. The error names path.
qsizetype readInto(QByteArray& buffer, const Descriptor& file, const QString& path);
// Writes the size bytes at data to the file to; a failure is said as a write to path, in place.
void writeAll(int to, const char* data, qsizetype size, const QString& path,
              WritePlace place = WritePlace::DatabaseFolder);
// Puts what was written to the file onto the disk; a failure is said as a write to path, in place.
void syncToDisk(int file, const QString& path, WritePlace place = WritePlace::DatabaseFolder);
// Copies what is left to read of from into to, onto the disk; the errors name source for a read and
// folder for a write.
void copyInto(const Descriptor& from, const QString& source, const Descriptor& to, const QString& folder);

// The regular file at name (a path, or a name in the folder open at folder), opened to read without waiting;
// not open when it cannot be, error saying why: ENOENT or ENOTDIR when nothing lies there, EISDIR for a
// folder and ENODEV for a pipe, socket or device, neither of which is opened (a pipe's writer would meet a
// reader), ELOOP for a link at the name when links are kept, else the system's reason. Its status is that of
// the file opened.
struct OpenedFile {
    Descriptor file;
    int error = 0;
    struct stat status {};
};
OpenedFile openRegularFile(const QString& name, Links links = Links::Follow, int folder = AT_FDCWD);

// Takes a lock of type (F_RDLCK, F_WRLCK) on length bytes from start of the file open at file, or drops it
// (F_UNLCK), without waiting: false, errno saying why, when a lock of another open file description stands
// in the way. It is an open file description lock: it stays when another descriptor of the file closes, and
// goes with the last descriptor of its own.
bool lockBytes(int file, short type, off_t start, off_t length);
// Whether no lock of another open file description stands in the way of a lock of type on those bytes;
// false too when the system cannot tell.
bool bytesFree(int file, short type, off_t start, off_t length);

// Whether the file or folder open at file is made unchangeable or append-only (chattr +i, +a), which keeps
// even the superuser from changing it, whatever its mode; false where its disk keeps no such attributes.
bool refusesChanges(int file);

// SQLite's own lock on the database file open at file, taken on its open file description as SQLite takes
// its locks (its pending, reserved and readers' bytes) and released with the object: shared (F_RDLCK), as a
// connection that reads holds it, which keeps out a program writing the file with SQLite; or exclusive
// (F_WRLCK, the file open to write), as a connection that writes holds it, which keeps out every other.
// isHeld() is false when it could not be taken, error() then saying why: EAGAIN or EACCES when another
// program holds a lock that stands in the way.
class SqliteFileLock {
public:
    SqliteFileLock(int file, short type);
    ~SqliteFileLock();
    SqliteFileLock(const SqliteFileLock&) = delete;
    SqliteFileLock& operator=(const SqliteFileLock&) = delete;
    bool isHeld() const { return m_error == 0; }
    int error() const { return m_error; }

private:
    int m_file;
    int m_error = 0;
};

} // namespace db
