#pragma once
// A test's stand-in, in a folder that is no layer: no library may build on it.
inline int standIn() {
    return 0;
}
