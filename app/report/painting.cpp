/*
 * Paints a PageSet, measured in twips, onto Qt paint devices. paintPage draws one page's lines,
 * boxes and texts at a given scale in device units per twip, and paintAll feeds it a range of
 * pages, asking the device for a new page between them. writePdf sets the PDF resolution to twips
 * per inch so its scale is 1, while printPages scales by printer resolution over 1440 and honours
 * the print dialog's page range. Both size the paper from the page set through paperLayout.
 */
#include "app/report/painting.h"

#include "app/report/fonts.h"
#include "app/report/textblock.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {
namespace {

constexpr double twipsPerInch = 1440;
// Rules print about as wide as one screen pixel at full size.
constexpr double ruleWidth = 15;

// Twips become points by dividing by 20 (1440 per inch, 72 per inch). Margins are zero because the
// paginator already offset every item by the layout's margins.
QPageLayout paperLayout(const PageSet& pages) {
    const QSize size = pages.pageSize();
    return QPageLayout(QPageSize(QSizeF(size.width() / 20.0, size.height() / 20.0), QPageSize::Point),
                       QPageLayout::Portrait, QMarginsF());
}

// Pages first to last (numbered from 1); 0 for both means every page.
void paintAll(QPainter& painter, const PageSet& pages, double scale, QPagedPaintDevice& device, int first = 0,
              int last = 0) {
    // With first 2 and last 9 on a 5-page set, from is 1 and to is min(9, 5) = 5, so indexes 1 to
    // 4 (pages 2 to 5) print; a last past the count is clamped.
    const int from = first > 0 ? first - 1 : 0;
    const int to = last > 0 ? qMin(last, pages.pageCount()) : pages.pageCount();
    for (int index = from; index < to; ++index) {
        // A painter begun on the device already has its first page, so a new page is requested
        // only before the second page painted.
        if (index > from)
            device.newPage();
        paintPage(painter, pages.page(index), scale);
    }
}

} // namespace

void paintPage(QPainter& painter, const Page& page, double scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen pen(Qt::black);
    // In the 1440 dpi PDF the pen is 15 units; on a 600 dpi printer the scale is 600/1440, about
    // 0.42, giving about 6 device units.
    pen.setWidthF(ruleWidth * scale);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : twipsPerInch;
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Line:
            painter.drawLine(QLineF(QPointF(item.line.p1()) * scale, QPointF(item.line.p2()) * scale));
            break;
        case PageItem::Kind::Box:
            painter.drawRect(QRectF(QPointF(item.rect.topLeft()) * scale, QSizeF(item.rect.size()) * scale));
            break;
        case PageItem::Kind::Text: {
            if (item.text.isEmpty())
                break;
            // The lines are broken and placed in twips; the font is sized for the device so that its
            // glyphs render natively (a synthetic bold included) and, unhinted, keep their measured widths.
            QFont font = qtFont(item.font);
            // Point size times 20 gives twips, times scale gives device units, and times 72/dpi
            // turns those back into points for this device: 12 pt in the PDF is 12 * 20 * 1 * 72 /
            // 1440 = 12.
            font.setPointSizeF(item.font.pointSize * 20 * scale * 72 / dpi);
            painter.setFont(font);
            for (const TextLine& line : placedLines(item.text, item.font, item.rect, item.align))
                painter.drawText(line.baseline * scale, line.text);
            break;
        }
        }
    }
    // Undoes the pen, brush, font and render hints set here, so the caller's painter state is left
    // as it was.
    painter.restore();
}

bool writePdf(const PageSet& pages, const QString& fileName, const QString& title) {
    QPdfWriter writer(fileName);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Stockroom"));
    writer.setResolution(int(twipsPerInch));
    writer.setPageLayout(paperLayout(pages));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    paintAll(painter, pages, 1.0, writer);
    return painter.end();
}

bool printPages(QPrinter& printer, const PageSet& pages) {
    printer.setFullPage(true);
    printer.setPageLayout(paperLayout(pages));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    paintAll(painter, pages, printer.resolution() / twipsPerInch, printer, printer.fromPage(),
             printer.toPage());
    return painter.end();
}

} // namespace report
