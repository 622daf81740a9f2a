#pragma once

#include <QByteArray>
#include <QString>
#include <unistd.h>
#include <utility>

namespace db {

// An open file, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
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

private:
    int m_descriptor;
};

// Reads from file until buffer is full or the file ends; returns how much it read. The error names path.
qsizetype readInto(QByteArray& buffer, const Descriptor& file, const QString& path);
// Writes the size bytes at data to the file to; a failure is said as a write to folder.
void writeAll(const Descriptor& to, const char* data, qsizetype size, const QString& folder);
// Puts what was written to the file onto the disk; a failure is said as a write to folder.
void syncToDisk(const Descriptor& file, const QString& folder);
// Copies what is left to read of from into to, onto the disk; the errors name source for a read and
// folder for a write.
void copyInto(const Descriptor& from, const QString& source, const Descriptor& to, const QString& folder);
// The file at path opened to be read; not open when it cannot be opened, errno saying why. A folder, a
// device or a pipe is refused: read, it would fail, never end or wait for a writer.
Descriptor openToRead(const QString& path);

} // namespace db
