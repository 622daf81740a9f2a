// A layer below the wrapping folder: it includes the folder's own header and names the vendor's
// connection.
#include "store/handle.h"

bool innerConnected() {
    vendor_conn* connection = storeConnection();
    return connection != nullptr;
}
