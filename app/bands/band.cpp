/*
 * Keeps a band's tools and child bands, each created with the band as parent, in the order they
 * were added. Lookups by name scan that order and return the first match. The band's size is
 * measured through its view widget and given in twips.
 */
#include "app/bands/band.h"

#include "app/ui/twips.h"

namespace bands {

Band::Band(const QString& name, BandKind kind, const QString& caption, QObject* parent)
    : QObject(parent), m_kind(kind), m_caption(caption) {
    setObjectName(name);
}

Tool* Band::addTool(const QString& name, ToolKind kind, const QString& caption) {
    auto* tool = new Tool(name, kind, caption, this);
    m_tools << tool;
    return tool;
}

Band* Band::addChildBand(const QString& name, const QString& caption) {
    auto* band = new Band(name, BandKind::ChildBand, caption, this);
    m_children << band;
    return band;
}

Tool* Band::tool(const QString& name) const {
    for (Tool* tool : m_tools)
        if (tool->objectName() == name)
            return tool;
    return nullptr;
}

Band* Band::childBand(const QString& name) const {
    for (Band* band : m_children)
        if (band->name() == name)
            return band;
    return nullptr;
}

// A band not shown yet measures what it asks for.
double Band::height() const {
    // With no view, because it was never set or because the widget was destroyed and the QPointer
    // cleared, the band measures zero.
    if (!m_view)
        return 0;
    return ui::toTwips(m_view->isVisible() ? m_view->height() : m_view->sizeHint().height());
}

double Band::width() const {
    if (!m_view)
        return 0;
    return ui::toTwips(m_view->isVisible() ? m_view->width() : m_view->sizeHint().width());
}

} // namespace bands
