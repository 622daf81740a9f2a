#pragma once

#include <sqlite3.h>

// Makes copy SQLite's default file system under another name, for a test to replace some of its methods
// before it registers the copy as the default; returns the default it copied, which the replaced methods
// call on to and which the test registers as the default again when it is done.
inline sqlite3_vfs* copyDefaultVfs(sqlite3_vfs& copy, const char* name) {
    sqlite3_vfs* const base = sqlite3_vfs_find(nullptr);
    copy = *base;
    copy.zName = name;
    copy.pNext = nullptr;
    return base;
}

// SQLite's default file system replaced, for the object's lifetime, by a copy of it named name whose opening
// is open, or whose methods replace sets; base is set to the default it copied, which they call on to. The
// default comes back as the object goes.
class DefaultVfsStandIn {
public:
    using Open = int (*)(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*);
    DefaultVfsStandIn(const char* name, Open open, sqlite3_vfs*& base)
        : DefaultVfsStandIn(name, base, [open](sqlite3_vfs& vfs) { vfs.xOpen = open; }) {}
    template <typename Replace>
    DefaultVfsStandIn(const char* name, sqlite3_vfs*& base, Replace replace)
        : m_base(copyDefaultVfs(m_vfs, name)) {
        base = m_base;
        replace(m_vfs);
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~DefaultVfsStandIn() {
        sqlite3_vfs_register(m_base, 1);
        sqlite3_vfs_unregister(&m_vfs);
    }
    DefaultVfsStandIn(const DefaultVfsStandIn&) = delete;
    DefaultVfsStandIn& operator=(const DefaultVfsStandIn&) = delete;

private:
    sqlite3_vfs m_vfs{};
    sqlite3_vfs* m_base;
};

// Gives file opened a copy of its methods, for a test to replace some of them; returns the methods it copied,
// which the replaced ones call on to.
inline const sqlite3_io_methods* copyFileMethods(sqlite3_file* file, sqlite3_io_methods& copy) {
    const sqlite3_io_methods* const base = file->pMethods;
    copy = *base;
    file->pMethods = &copy;
    return base;
}
