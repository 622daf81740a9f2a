#pragma once

#include "admin/adminwindows.h"
#include "app/shell/startup.h"
#include "app/shell/windowregistry.h"
#include "documents/windows/documentwindows.h"
#include "masterdata/windows/masterdatawindows.h"
#include "reports/windows/reportwindows.h"

namespace program {

// Plugs every feature's windows into registry: all that the main window's tools can open. The program
// and the test that holds each tool to its window register through this one list.
inline void registerWindows(shell::WindowRegistry& registry) {
    shell::registerShellWindows(registry);
    admin::registerAdminWindows(registry);
    documents::registerDocumentWindows(registry);
    masterdata::registerMasterDataWindows(registry);
    reports::registerReportWindows(registry);
}

} // namespace program
