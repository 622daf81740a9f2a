#pragma once

#include <QString>

// The file at path made unchangeable for the object's lifetime, as chattr +i makes it: it can be neither
// written, renamed over nor removed, by the superuser either, nor opened to be written; or, a folder made
// append-only (chattr +a), one in which files can be made but neither renamed nor removed. isSet() is false
// where the system or the disk does not allow it (a process without the right to set it, a disk without the
// attribute); a test then has nothing to try.
class Unchangeable {
public:
    enum class Attribute { Unchangeable, AppendOnly };
    explicit Unchangeable(const QString& path, Attribute attribute = Attribute::Unchangeable);
    ~Unchangeable();
    Unchangeable(const Unchangeable&) = delete;
    Unchangeable& operator=(const Unchangeable&) = delete;

    bool isSet() const { return m_set; }

private:
    QString m_path;
    int m_attribute;
    bool m_set = false;
};
