#pragma once
// A third-party library's header, that store alone may include.

inline int vendorCall() {
    return 2;
}
