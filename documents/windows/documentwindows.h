#pragma once

namespace shell {
class WindowRegistry;
}

namespace documents {

// Plugs every document window into the registry from which the main window's tools open them.
void registerDocumentWindows(shell::WindowRegistry& registry);

} // namespace documents
