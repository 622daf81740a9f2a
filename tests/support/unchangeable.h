#pragma once

#include <QString>

// The file at path made unchangeable for the object's lifetime, as chattr +i makes it: it can be neither
// written, renamed over nor removed, by the superuser either, nor opened to be written. isSet() is false
// where the system or the disk does not allow it (a process without the right to set it, a disk without the
// attribute); a test then has nothing to try.
class Unchangeable {
public:
    explicit Unchangeable(const QString& path);
    ~Unchangeable();
    Unchangeable(const Unchangeable&) = delete;
    Unchangeable& operator=(const Unchangeable&) = delete;

    bool isSet() const { return m_set; }

private:
    QString m_path;
    bool m_set = false;
};
