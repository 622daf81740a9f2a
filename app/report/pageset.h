#pragma once

#include "app/report/layout.h"

#include <QLine>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace report {

// One thing drawn on a page, in twips from the paper's top-left corner. `name` is the layout control
// it came from, so a reader can find "the title on page 2".
struct PageItem {
    enum class Kind { Text, Line, Box };

    Kind kind = Kind::Text;
    QString name;
    QRect rect; // text and box
    QLine line; // line
    QString text;
    Font font;
    Align align = Align::Left;
};

struct Page {
    QList<PageItem> items;

    // The items that came from that control, in the order they were placed.
    QList<const PageItem*> itemsNamed(const QString& name) const;
    // The texts of those items.
    QStringList texts(const QString& name) const;
};

// A laid-out print: what is drawn where on each page. Painting reads nothing else.
class PageSet {
public:
    PageSet() = default;
    explicit PageSet(QSize pageSize) : m_pageSize(pageSize) {}

    QSize pageSize() const { return m_pageSize; }
    const QList<Page>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    const Page& page(int index) const { return m_pages.at(index); }
    Page& page(int index) { return m_pages[index]; }

    Page& addPage();
    Page& lastPage() { return m_pages.last(); }

private:
    QSize m_pageSize;
    QList<Page> m_pages;
};

} // namespace report
