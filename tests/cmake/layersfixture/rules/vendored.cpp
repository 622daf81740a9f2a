// The third-party header that store wraps, found by its path.
#include "../vendor/vendor.h"

int ruleByVendor() {
    return vendorCall();
}
