#pragma once
// A third-party library's header, that store alone may include, and its names, that store and the
// layers below it alone may use.

inline int vendorCall() {
    return 2;
}

struct vendor_conn;

inline int vendor_write(vendor_conn*) {
    return 0;
}

#define VENDOR_OK 0
