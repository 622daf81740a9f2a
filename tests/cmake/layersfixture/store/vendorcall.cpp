// The folder that wraps the third-party library includes its header and uses its names.
#include "store/handle.h"
#include "store/store.h"
#include <vendor.h>

int storedByVendor() {
    return stored() + vendorCall();
}

vendor_conn* storeConnection() {
    return nullptr;
}

int storeWrite() {
    return vendor_write(storeConnection()) == VENDOR_OK;
}
