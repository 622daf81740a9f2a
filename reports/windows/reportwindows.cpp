/*
 * Registers one opener per statistics kind and one per movement kind, keyed by the kind's window
 * name; each open builds a new window bound to that kind.
 */
#include "reports/windows/reportwindows.h"

#include "app/shell/windowregistry.h"
#include "reports/windows/movementwindow.h"
#include "reports/windows/statisticswindow.h"

namespace reports {

void registerReportWindows(shell::WindowRegistry& registry) {
    for (const StatisticsKind& kind : statisticsKinds())
        registry.add(kind.windowName, [&kind] { return new StatisticsWindow(kind); });
    for (const MovementKind& kind : movementKinds())
        registry.add(kind.windowName, [&kind] { return new MovementWindow(kind); });
}

} // namespace reports
