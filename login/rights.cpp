#include "login/rights.h"

#include "app/appcontext.h"
#include "app/bands/activebar.h"
#include "app/db/recordset.h"
#include "app/db/vbtext.h"
#include "app/shell/tooltable.h"

namespace login {

bool Rights::grants(const QString& storedValue) {
    return db::vbTrim(storedValue) == u"True";
}

Rights Rights::fromCurrentRow(const db::RecordSet& operatorRow) {
    Rights rights;
    for (int column = 1; column <= shell::rightCount; ++column)
        rights.set(column, grants(operatorRow.text(QStringLiteral("t%1").arg(column))));
    return rights;
}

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
