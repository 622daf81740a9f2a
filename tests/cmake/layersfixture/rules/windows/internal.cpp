// A folder that links store still does not reach store's own headers.
#include "store/detail/query.h"
#include "store/handle.h"

bool viewConnected() {
    return storeConnection() != nullptr;
}
