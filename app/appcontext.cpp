#include "app/appcontext.h"

namespace app {

// Hands out one process-wide AppContext, created on first call.
AppContext& context() {
    static AppContext instance;
    return instance;
}

} // namespace app
