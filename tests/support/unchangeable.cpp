/*
 * Sets a Linux inode flag, immutable or append-only, on a path through the FS_IOC_GETFLAGS and
 * FS_IOC_SETFLAGS ioctls. The destructor clears it only when setting succeeded, so a refused
 * attempt leaves nothing to undo.
 */
#include "tests/support/unchangeable.h"

#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Sets or clears the attribute; false when the system refuses.
bool setAttribute(const QString& path, int attribute, bool on) {
    // A read-only descriptor is enough for the flag ioctls, and O_NONBLOCK keeps the open from
    // waiting on a special file.
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    // Only the one bit changes; the file's other flags are written back as they were read.
    flags = on ? flags | attribute : flags & ~attribute;
    done = done && ::ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(file);
    return done;
}

} // namespace

Unchangeable::Unchangeable(const QString& path, Attribute attribute)
    : m_path(path), m_attribute(attribute == Attribute::AppendOnly ? FS_APPEND_FL : FS_IMMUTABLE_FL),
      m_set(setAttribute(path, m_attribute, true)) {}

Unchangeable::~Unchangeable() {
    if (m_set)
        setAttribute(m_path, m_attribute, false);
}
