// A layer below the wrapping folder: it includes the folder's own headers and names the vendor's
// connection.
#include "store/detail/query.h"
#include "store/handle.h"

bool innerConnected() {
    vendor_conn* connection = storeConnection();
    return connection != nullptr;
}
