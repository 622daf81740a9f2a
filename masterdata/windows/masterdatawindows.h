#pragma once

namespace shell {
class WindowRegistry;
}

namespace masterdata {

// Plugs the catalogue, department, staff, unit and registration windows in under their tools' names.
void registerMasterDataWindows(shell::WindowRegistry& registry);

} // namespace masterdata
