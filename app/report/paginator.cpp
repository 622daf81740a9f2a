#include "app/report/paginator.h"

#include "app/db/recordset.h"
#include "app/db/sql.h"
#include "app/db/vbtext.h"

namespace report {
namespace {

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
        stamp(m_layout.pageHeader, setup.topMargin, row);
        m_y = setup.topMargin + m_layout.pageHeader.height;
        m_lastRow = row;
        m_pageHasBody = false;
    }

    // The page footer reads the last row placed on its page.
    void finishPage() {
        format(m_layout.pageFooter, m_lastRow);
        stamp(m_layout.pageFooter, m_bodyBottom, m_lastRow);
    }

    void place(const Section& section, int row) {
        if (m_pageHasBody && m_y + section.height > m_bodyBottom) {
            finishPage();
            startPage(row);
        }
        format(section, row);
        stamp(section, m_y, row);
        m_y += section.height;
        m_pageHasBody = true;
        m_lastRow = row;
    }

    void stamp(const Section& section, int top, int row) {
        const QPoint offset(m_layout.page.leftMargin, top);
        Page& page = m_pages.lastPage();
        for (const Item& item : section.items) {
            PageItem out;
            out.name = item.name;
            const QRect rect = item.rect.translated(offset);
            switch (item.kind) {
            case Item::Kind::Line:
                out.kind = PageItem::Kind::Line;
                out.line =
                    QLine(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
                break;
            case Item::Kind::Box:
                out.kind = PageItem::Kind::Box;
                out.rect = rect;
                break;
            case Item::Kind::Label:
            case Item::Kind::Field:
                out.kind = PageItem::Kind::Text;
                out.rect = rect;
                out.font = item.font;
                out.align = item.align;
                out.text = text(item, row);
                if (item.summary == Item::Summary::PageCount)
                    m_pageCounts.append({m_pages.pageCount() - 1, int(page.items.size())});
                break;
            }
            page.items.append(std::move(out));
        }
    }

    QString text(const Item& item, int row) const {
        if (item.kind == Item::Kind::Label)
            return item.caption;
        if (item.summary != Item::Summary::None || row < 0 || item.column.isEmpty())
            return QString();
        return db::vbText(m_rows.valueAt(row, item.column));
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

PageSet paginate(Layout layout, const QString& sql, const QVariantList& params) {
    return paginate(std::move(layout), db::query(sql, params));
}

} // namespace report
