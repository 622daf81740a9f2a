// A folder that links store still does not reach store's own header.
#include "store/handle.h"

bool viewConnected() {
    return storeConnection() != nullptr;
}
