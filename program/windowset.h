#pragma once

#include "admin/windows/adminwindows.h"
#include "app/db/statements/entryjournal.h"
#include "app/shell/startup.h"
#include "app/shell/windowregistry.h"
#include "documents/openentries.h"
#include "documents/windows/documentwindows.h"
#include "masterdata/catalogueentry.h"
#include "masterdata/windows/masterdatawindows.h"
#include "reports/windows/reportwindows.h"

namespace program {

// Finishes, at start-up and after a restore, the entries that the windows below left open: those of the
// document windows and of the catalogues.
inline db::FinishedEntries finishOpenEntries(db::Finishing finishing) {
    return db::finishOpenEntries({documents::documentEntryFinisher(), masterdata::catalogueEntryFinisher()},
                                 finishing);
}

// Plugs every feature's windows into registry: all that the main window's tools can open. The program
// and the test that holds each tool to its window register through this one list.
inline void registerWindows(shell::WindowRegistry& registry) {
    shell::registerShellWindows(registry);
    admin::registerAdminWindows(registry, finishOpenEntries);
    documents::registerDocumentWindows(registry);
    masterdata::registerMasterDataWindows(registry);
    reports::registerReportWindows(registry);
}

} // namespace program
