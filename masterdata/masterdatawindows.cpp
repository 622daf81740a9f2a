#include "masterdata/masterdatawindows.h"

#include "app/shell/windowregistry.h"
#include "masterdata/cataloguekind.h"
#include "masterdata/cataloguewindow.h"

namespace masterdata {

void registerMasterDataWindows(shell::WindowRegistry& registry) {
    for (const CatalogueKind& kind : catalogueKinds())
        registry.add(kind.windowName, [&kind] { return new CatalogueWindow(kind); });
}

} // namespace masterdata
