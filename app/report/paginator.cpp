#include "app/report/paginator.h"

#include "app/db/statements/dates.h"
#include "app/db/statements/recordset.h"
#include "app/db/statements/vbtext.h"
#include "app/report/textblock.h"

#include <algorithm>

namespace report {
namespace {

// A box that grows by `extra` twips.
struct Growth {
    int top;
    int bottom;
    int extra;
};

// Where a y of a section lands once its boxes have grown: everything at or below a grown box's bottom
// moves down by that box's growth plus however far the box itself was pushed down.
class Shift {
public:
    explicit Shift(QList<Growth> growths) {
        std::sort(growths.begin(), growths.end(),
                  [](const Growth& a, const Growth& b) { return a.bottom < b.bottom; });
        for (const Growth& growth : growths)
            m_steps.append({growth.bottom, (*this)(growth.top) - growth.top + growth.extra});
    }

    int operator()(int y) const {
        int moved = 0;
        for (const auto& [from, by] : m_steps) {
            if (from <= y)
                moved = qMax(moved, by);
        }
        return y + moved;
    }

private:
    QList<std::pair<int, int>> m_steps;
};

class Paginator {
public:
    Paginator(Layout& layout, const db::RecordSet& rows)
        : m_layout(layout), m_rows(rows), m_pages(layout.page.pageSize()) {}

    PageSet run() {
        const int count = m_rows.recordCount();
        const int lastGroup = int(m_layout.groups.size()) - 1;
        runHook(m_layout.reportStart, count ? 0 : -1);
        startPage(count ? 0 : -1);
        for (int row = 0; row < count; ++row) {
            const int from = row == 0 ? 0 : firstChangedGroup(row);
            if (row > 0) {
                for (int level = lastGroup; level >= from; --level)
                    place(m_layout.groups[level].footer, row - 1);
            }
            for (int level = from; level <= lastGroup; ++level)
                place(m_layout.groups[level].header, row);
            place(m_layout.detail, row);
        }
        if (count) {
            for (int level = lastGroup; level >= 0; --level)
                place(m_layout.groups[level].footer, count - 1);
        }
        finishPage();
        fillPageCounts();
        return std::move(m_pages);
    }

private:
    // The outermost group whose value differs from the previous row's; past the last group when none.
    int firstChangedGroup(int row) const {
        for (int level = 0; level < m_layout.groups.size(); ++level) {
            const QString& column = m_layout.groups[level].column;
            // Rows come sorted without regard to case, so a group is compared the same way.
            if (!column.isEmpty() &&
                db::vbText(m_rows.valueAt(row - 1, column))
                        .compare(db::vbText(m_rows.valueAt(row, column)), Qt::CaseInsensitive) != 0)
                return level;
        }
        return int(m_layout.groups.size());
    }

    void runHook(const Hook& hook, int row) {
        if (!hook)
            return;
        FormatContext context{m_layout, m_pageNumber, m_rows, row};
        hook(context);
    }

    void format(const Section& section, int row) { runHook(m_layout.sectionFormat.value(section.name), row); }

    void startPage(int row) {
        m_pages.addPage();
        ++m_pageNumber;
        const PageSetup& setup = m_layout.page;
        m_bodyBottom = setup.pageSize().height() - setup.bottomMargin - m_layout.pageFooter.height;
        format(m_layout.pageHeader, row);
        m_y = setup.topMargin + put(lay(m_layout.pageHeader, row), setup.topMargin);
        m_lastRow = row;
        m_pageHasBody = false;
    }

    // The page footer reads the last row placed on its page.
    void finishPage() {
        format(m_layout.pageFooter, m_lastRow);
        put(lay(m_layout.pageFooter, m_lastRow), m_bodyBottom);
    }

    // The section is formatted and measured first: it moves to the next page at the height it prints.
    void place(const Section& section, int row) {
        format(section, row);
        const Laid laid = lay(section, row);
        if (m_pageHasBody && m_y + laid.height > m_bodyBottom) {
            finishPage();
            startPage(row);
        }
        m_y += put(laid, m_y);
        m_pageHasBody = true;
        m_lastRow = row;
    }

    // A section as it prints for one row, in section coordinates.
    struct Laid {
        QList<PageItem> items;
        int height = 0;
        // Indexes into items of the page count fields.
        QList<int> pageCounts;
    };

    // A text that needs more height than its box grows the box; whatever lies at or below the box's
    // bottom (controls, rules, the section's own foot) moves down by as much, so a row's rules follow
    // its tallest value.
    Laid lay(const Section& section, int row) const {
        QStringList texts;
        QList<Growth> growths;
        for (const Item& item : section.items) {
            const bool isText = item.kind == Item::Kind::Label || item.kind == Item::Kind::Field;
            texts << (isText ? text(item, row) : QString());
            if (!isText)
                continue;
            const int extra = textHeight(texts.last(), item.font, item.rect.width()) - item.rect.height();
            if (extra > 0)
                growths.append({item.rect.top(), item.rect.top() + item.rect.height(), extra});
        }
        const Shift shift(std::move(growths));

        Laid laid;
        laid.height = shift(section.height);
        for (qsizetype index = 0; index < section.items.size(); ++index) {
            const Item& item = section.items.at(index);
            PageItem out;
            out.name = item.name;
            const QRect& rect = item.rect;
            const int top = shift(rect.top());
            const int bottom = shift(rect.top() + rect.height());
            switch (item.kind) {
            case Item::Kind::Line:
                out.kind = PageItem::Kind::Line;
                out.line = QLine(rect.left(), top, rect.left() + rect.width(), bottom);
                break;
            case Item::Kind::Box:
                out.kind = PageItem::Kind::Box;
                out.rect = QRect(rect.left(), top, rect.width(), bottom - top);
                break;
            case Item::Kind::Label:
            case Item::Kind::Field:
                out.kind = PageItem::Kind::Text;
                out.rect = QRect(rect.left(), top, rect.width(), bottom - top);
                out.font = item.font;
                out.align = item.align;
                out.text = texts.at(index);
                if (item.summary == Item::Summary::PageCount)
                    laid.pageCounts << int(laid.items.size());
                break;
            }
            laid.items.append(std::move(out));
        }
        return laid;
    }

    // Puts a laid section on the current page with its top at `top`; returns its height.
    int put(const Laid& laid, int top) {
        const QPoint offset(m_layout.page.leftMargin, top);
        Page& page = m_pages.lastPage();
        for (int index : laid.pageCounts)
            m_pageCounts.append({m_pages.pageCount() - 1, int(page.items.size()) + index});
        for (PageItem item : laid.items) {
            item.rect.translate(offset);
            item.line.translate(offset);
            page.items.append(std::move(item));
        }
        return laid.height;
    }

    QString text(const Item& item, int row) const {
        if (item.kind == Item::Kind::Label)
            return item.caption;
        if (item.summary != Item::Summary::None || row < 0 || item.column.isEmpty())
            return QString();
        const QVariant value = m_rows.valueAt(row, item.column);
        return item.content == Item::Content::Date ? db::displayDate(value) : db::vbText(value);
    }

    void fillPageCounts() {
        const QString count = QString::number(m_pages.pageCount());
        for (const auto& [page, item] : m_pageCounts)
            m_pages.page(page).items[item].text = count;
    }

    Layout& m_layout;
    const db::RecordSet& m_rows;
    PageSet m_pages;
    int m_pageNumber = 0;
    int m_y = 0;
    int m_bodyBottom = 0;
    bool m_pageHasBody = false;
    int m_lastRow = -1;
    QList<std::pair<int, int>> m_pageCounts;
};

} // namespace

PageSet paginate(Layout layout, const db::RecordSet& rows) {
    return Paginator(layout, rows).run();
}

} // namespace report
