/*
 * Creates a named action whose separator flag follows the Separator kind.
 */
#include "app/bands/tool.h"

namespace bands {

Tool::Tool(const QString& name, ToolKind kind, const QString& caption, QObject* parent)
    : QAction(caption, parent), m_kind(kind) {
    setObjectName(name);
    setSeparator(kind == ToolKind::Separator);
}

} // namespace bands
