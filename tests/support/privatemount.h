#pragma once

#include <QByteArray>
#include <QString>

// A file system mounted at mountPoint (made for it) for the object's lifetime, where the system lets this
// process mount: in a mount namespace of this process's own, which no other process sees. Either a folder
// mounted a second time (bind), or a small file system in memory of the given mount options (tmpfs: a size,
// read-only).
class PrivateMount {
public:
    static PrivateMount folderAgain(const QString& folder, const QString& mountPoint);
    static PrivateMount memoryDisk(const QString& mountPoint, const char* options);
    PrivateMount(PrivateMount&& other) noexcept;
    PrivateMount(const PrivateMount&) = delete;
    PrivateMount& operator=(const PrivateMount&) = delete;
    ~PrivateMount();

    bool isMounted() const { return m_mounted; }

private:
    PrivateMount(const QString& mountPoint, const char* source, const char* type, unsigned long flags,
                 const char* options);

    QByteArray m_mountPoint;
    bool m_mounted = false;
};
