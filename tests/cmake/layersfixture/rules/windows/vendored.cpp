// A folder that links the wrapping library still does not reach the header it wraps.
#include "../../vendor/vendor.h"

int viewByVendor() {
    return vendorCall();
}
