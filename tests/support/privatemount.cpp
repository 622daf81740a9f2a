/*
 * Mounts a folder a second time, or a tmpfs, inside a mount namespace of this process's own, and
 * detaches it when the object goes; the two factories only choose source, type and flags.
 */
#include "tests/support/privatemount.h"

#include <QDir>
#include <QFile>
#include <sched.h>
#include <sys/mount.h>
#include <utility>

PrivateMount::PrivateMount(const QString& mountPoint, const char* source, const char* type,
                           unsigned long flags, const char* options)
    : m_mountPoint(QFile::encodeName(mountPoint)) {
    // Root is made recursively private first so the new mount does not propagate back to the
    // namespace the process came from. Any failing step leaves m_mounted false, so the destructor
    // unmounts nothing.
    m_mounted =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        QDir().mkpath(mountPoint) && ::mount(source, m_mountPoint.constData(), type, flags, options) == 0;
}

PrivateMount PrivateMount::folderAgain(const QString& folder, const QString& mountPoint) {
    return PrivateMount(mountPoint, QFile::encodeName(folder).constData(), nullptr, MS_BIND, nullptr);
}

PrivateMount PrivateMount::memoryDisk(const QString& mountPoint, const char* options) {
    return PrivateMount(mountPoint, "tmpfs", "tmpfs", 0, options);
}

PrivateMount::PrivateMount(PrivateMount&& other) noexcept
    : m_mountPoint(std::move(other.m_mountPoint)), m_mounted(std::exchange(other.m_mounted, false)) {}

PrivateMount::~PrivateMount() {
    if (m_mounted)
        ::umount2(m_mountPoint.constData(), MNT_DETACH);
}
