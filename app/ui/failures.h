#pragma once

#include <functional>

class QWidget;

namespace ui {

// Runs an action of a window; a failure of the database is shown with its description (OK only, no
// icon, the application's title) and the window stays usable. Returns whether the action completed.
bool guarded(QWidget* parent, const std::function<void()>& action);

} // namespace ui
