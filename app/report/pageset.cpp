/*
 * Looks up a page's items by the control they came from, and appends pages to a PageSet; the
 * pointers returned point into the page's own item list.
 */
#include "app/report/pageset.h"

namespace report {

QList<const PageItem*> Page::itemsNamed(const QString& name) const {
    QList<const PageItem*> result;
    for (const PageItem& item : items) {
        if (item.name == name)
            result << &item;
    }
    return result;
}

QStringList Page::texts(const QString& name) const {
    QStringList result;
    for (const PageItem* item : itemsNamed(name))
        result << item->text;
    return result;
}

Page& PageSet::addPage() {
    // The returned reference may be invalidated by a later append to m_pages.
    m_pages.append(Page{});
    return m_pages.last();
}

} // namespace report
