#include "login/windows/toolrights.h"

#include "app/appcontext.h"
#include "app/bands/activebar.h"
#include "app/shell/tooltable.h"
#include "login/rights.h"

namespace login {

void applyRights(const Rights& rights, bands::ActiveBar& bar, app::AppContext& context) {
    for (const shell::ToolEntry& entry : shell::toolTable()) {
        if (entry.right == 0 || rights.granted(entry.right))
            continue;
        if (bands::Tool* tool = shell::lookUp(bar, entry))
            tool->setEnabled(false);
    }
    context.rightDelete = rights.granted(shell::deleteRight);
    context.rightModify = rights.granted(shell::modifyRight);
}

} // namespace login
