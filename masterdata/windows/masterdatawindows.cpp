/*
 * Registers a factory for each master-data window under the name its tool opens it by: one
 * catalogue window for each catalogue kind, then the department, staff, unit and registration
 * windows, each built only when its lambda is called.
 */
#include "masterdata/windows/masterdatawindows.h"

#include "app/shell/windowregistry.h"
#include "masterdata/cataloguekind.h"
#include "masterdata/windows/cataloguewindow.h"
#include "masterdata/windows/departmentwindow.h"
#include "masterdata/windows/registrationwindow.h"
#include "masterdata/windows/staffwindow.h"
#include "masterdata/windows/unitwindow.h"

namespace masterdata {

void registerMasterDataWindows(shell::WindowRegistry& registry) {
    for (const CatalogueKind& kind : catalogueKinds())
        registry.add(kind.windowName, [&kind] { return new CatalogueWindow(kind); });
    registry.add("sys_bmsz", [] { return new DepartmentWindow; });
    registry.add("sys_gzry", [] { return new StaffWindow; });
    registry.add("sys_JLDW", [] { return new UnitWindow; });
    registry.add("Sys_YYsz", [] { return new RegistrationWindow; });
}

} // namespace masterdata
