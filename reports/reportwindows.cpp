/*
 * Registers a window factory for each statistics kind and each movement kind, under the kind's
 * window name; each factory builds a new window bound to that kind.
 */
#include "reports/reportwindows.h"

#include "app/shell/windowregistry.h"
#include "reports/movementwindow.h"
#include "reports/statisticswindow.h"

namespace reports {

void registerReportWindows(shell::WindowRegistry& registry) {
    for (const StatisticsKind& kind : statisticsKinds())
        registry.add(kind.windowName, [&kind] { return new StatisticsWindow(kind); });
    for (const MovementKind& kind : movementKinds())
        registry.add(kind.windowName, [&kind] { return new MovementWindow(kind); });
}

} // namespace reports
