// The folder that wraps the third-party library includes its header.
#include "store/store.h"
#include <vendor.h>

int storedByVendor() {
    return stored() + vendorCall();
}
