#pragma once

namespace app {
struct AppContext;
}
namespace bands {
class ActiveBar;
}

namespace login {

class Rights;

// Switches off every tool whose right is not granted (never switches one on) and sets the delete and
// modify flags from t26 and t27.
void applyRights(const Rights& rights, bands::ActiveBar& bar, app::AppContext& context);

} // namespace login
