#pragma once

namespace shell {
class WindowRegistry;
}

namespace admin {

// Plugs the administration windows into the registry from which the main window's tools open them.
void registerAdminWindows(shell::WindowRegistry& registry);

} // namespace admin
