/*
 * Registers, under each document kind's window name, a factory that builds a DocumentWindow for
 * that kind whenever the window is opened.
 */
#include "documents/windows/documentwindows.h"

#include "app/shell/windowregistry.h"
#include "documents/documentkind.h"
#include "documents/windows/documentwindow.h"

namespace documents {

void registerDocumentWindows(shell::WindowRegistry& registry) {
    for (const DocumentKind& kind : documentKinds())
        registry.add(kind.windowName, [&kind] { return new DocumentWindow(kind); });
}

} // namespace documents
