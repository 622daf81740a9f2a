#include "app/ui/failures.h"

#include "app/db/dberror.h"
#include "app/ui/prompter.h"

namespace ui {

bool guarded(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const db::DbError& error) {
        failure(parent, error.description());
        return false;
    }
}

} // namespace ui
