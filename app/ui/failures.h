#pragma once

#include <functional>

class QWidget;

namespace db {
class DbError;
}

namespace ui {

// Shows a failure of the database with its description (OK only, no icon, the application's title); a
// refused input is said as the stock room's own refusals are, titled "系统提示" with the exclamation.
void showFailure(QWidget* parent, const db::DbError& error);

// Runs an action of a window; a failure is shown (showFailure) and the window stays usable. Returns
// whether the action completed.
bool guarded(QWidget* parent, const std::function<void()>& action);

} // namespace ui
