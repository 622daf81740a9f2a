#pragma once

namespace shell {
class WindowRegistry;
}

namespace reports {

// Plugs the stock statistics and movement query windows into the registry from which the main
// window's tools open them.
void registerReportWindows(shell::WindowRegistry& registry);

} // namespace reports
