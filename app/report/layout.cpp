/*
 * Builds layout items and walks a layout's sections. sections() lists them in print order, item()
 * searches them by name, and setCaption, setColumn and centreAcrossPaper all rely on that walk.
 */
#include "app/report/layout.h"

#include <limits>
#include <stdexcept>

namespace report {
namespace {

Item textItem(Item::Kind kind, const QString& name, const QRect& rect, const Font& font, Align align) {
    Item item;
    item.kind = kind;
    item.name = name;
    item.rect = rect;
    item.font = font;
    item.align = align;
    return item;
}

} // namespace

Item labelItem(const QString& name, const QString& caption, const QRect& rect, const Font& font,
               Align align) {
    Item item = textItem(Item::Kind::Label, name, rect, font, align);
    item.caption = caption;
    return item;
}

Item fieldItem(const QString& name, const QString& column, const QRect& rect, const Font& font, Align align) {
    Item item = textItem(Item::Kind::Field, name, rect, font, align);
    item.column = column;
    return item;
}

Item lineItem(const QString& name, int x1, int y1, int x2, int y2) {
    Item item;
    item.kind = Item::Kind::Line;
    item.name = name;
    // Width or height goes negative for a line running left or up, which keeps both end points:
    // (100,50) to (40,50) gives x 100 and width -60.
    item.rect = QRect(x1, y1, x2 - x1, y2 - y1);
    return item;
}

QSize PageSetup::pageSize() const {
    // Landscape swaps the paper's sides, so A4's 11906 by 16838 becomes 16838 by 11906.
    if (orientation == Orientation::Landscape)
        return {paperHeight, paperWidth};
    return {paperWidth, paperHeight};
}

QList<Section*> Layout::sections() {
    // The order is page header, group headers outermost first, detail, group footers innermost
    // first, then page footer.
    QList<Section*> result{&pageHeader};
    for (Group& group : groups)
        result << &group.header;
    result << &detail;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        result << &group->footer;
    result << &pageFooter;
    return result;
}

Item* Layout::item(const QString& itemName) {
    for (Section* section : sections()) {
        for (Item& candidate : section->items) {
            // Names compare case-sensitively, and on duplicates the first one in section order
            // wins.
            if (candidate.name == itemName)
                return &candidate;
        }
    }
    return nullptr;
}

namespace {
Item& existing(Layout& layout, const QString& itemName) {
    Item* found = layout.item(itemName);
    if (!found)
        throw std::logic_error(
            QStringLiteral("%1 has no control %2").arg(layout.name, itemName).toStdString());
    return *found;
}
} // namespace

void Layout::setCaption(const QString& itemName, const QString& caption) {
    existing(*this, itemName).caption = caption;
}

void Layout::setColumn(const QString& itemName, const QString& column) {
    existing(*this, itemName).column = column;
}

void Layout::centreAcrossPaper() {
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    for (Section* section : sections()) {
        for (const Item& control : section->items) {
            // Normalizing makes lines drawn right to left or upward count by their true extent.
            const QRect rect = control.rect.normalized();
            left = qMin(left, rect.left());
            right = qMax(right, rect.left() + rect.width());
        }
    }
    // With no items, left stays above right and the margin is left unchanged.
    if (left > right)
        return;
    // Controls spanning 500 to 10500 on a page 11906 wide give a margin of (11906 - 10000) / 2 -
    // 500 = 453, which places the leftmost control at 953.
    page.leftMargin = (page.pageSize().width() - (right - left)) / 2 - left;
}

} // namespace report
