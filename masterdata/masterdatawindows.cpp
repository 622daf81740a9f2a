/*
 * Registers one window factory per catalogue kind, then the department, staff, unit and
 * registration windows, each under the name the registry opens it by; each factory builds a new
 * window whenever it runs.
 */
#include "masterdata/masterdatawindows.h"

#include "app/shell/windowregistry.h"
#include "masterdata/cataloguekind.h"
#include "masterdata/cataloguewindow.h"
#include "masterdata/departmentwindow.h"
#include "masterdata/registrationwindow.h"
#include "masterdata/staffwindow.h"
#include "masterdata/unitwindow.h"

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
