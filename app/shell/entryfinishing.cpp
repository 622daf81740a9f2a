/*
 * Reports the outcome of finishing open entries in up to two boxes: the entries put right as
 * information, and those still open as a warning.
 */
#include "app/shell/entryfinishing.h"

#include "app/ui/prompter.h"

namespace shell {

void tellFinishedEntries(QWidget* parent, const db::FinishedEntries& finished) {
    if (!finished.putRight.isEmpty())
        ui::information(parent, finished.putRight);
    if (!finished.leftOpen.isEmpty())
        ui::exclamation(parent, finished.leftOpen);
}

} // namespace shell
