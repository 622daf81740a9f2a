/*
 * Applies a log-in's rights: each tool needing an ungranted right is disabled, and the context's
 * delete and modify flags are set.
 */
#include "login/windows/toolrights.h"

#include "app/appcontext.h"
#include "app/bands/activebar.h"
#include "app/shell/tooltable.h"
#include "login/rights.h"

namespace login {

void applyRights(const Rights& rights, bands::ActiveBar& bar, app::AppContext& context) {
    for (const shell::ToolDesign& design : shell::toolTable()) {
        // Right 0 marks a tool that needs no right.
        if (design.right == 0 || rights.granted(design.right))
            continue;
        if (bands::Tool* tool = shell::lookUp(bar, design))
            tool->setEnabled(false);
    }
    context.rightDelete = rights.granted(shell::deleteRight);
    context.rightModify = rights.granted(shell::modifyRight);
}

} // namespace login
