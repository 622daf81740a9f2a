#pragma once

#include <QList>
#include <QString>

namespace kinds {

// The row of a table of window kinds (one window class, its values per window) whose window bears
// the name, in any case; nullptr when there is none.
template <class Kind> const Kind* windowKind(const QList<Kind>& kinds, const QString& windowName) {
    for (const Kind& kind : kinds) {
        if (kind.windowName.compare(windowName, Qt::CaseInsensitive) == 0)
            return &kind;
    }
    return nullptr;
}

} // namespace kinds
