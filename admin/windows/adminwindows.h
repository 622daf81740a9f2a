#pragma once

#include "app/shell/entryfinishing.h"

namespace shell {
class WindowRegistry;
}

namespace admin {

// Plugs the administration windows into the registry from which the main window's tools open them. A
// restore finishes the entries the restored file holds open through finishOpenEntries.
void registerAdminWindows(shell::WindowRegistry& registry, const shell::FinishOpenEntries& finishOpenEntries);

} // namespace admin
