/*
 * Refuses a database-wide action while any registered window is in the middle of a change, and
 * tells the operator why.
 */
#include "admin/windows/changingrefusal.h"

#include "app/shell/windowregistry.h"
#include "app/ui/prompter.h"

namespace admin {

bool refusedWhileChanging(QWidget* parent, const shell::WindowRegistry& registry, const QString& action) {
    if (!registry.anyChanging())
        return false;
    // action ends the message, as in 再备份数据库.
    ui::stop(parent, QStringLiteral("有窗口正在录入或修改数据，请先确认或取消，%1。").arg(action));
    return true;
}

} // namespace admin
