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
