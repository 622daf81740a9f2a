#include "app/report/textblock.h"

#include "app/report/fonts.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QtMath>
#include <memory>

namespace report {
namespace {

// Text keeps the width of a rule from every edge of its box, clear of a rule drawn along the edge, and
// three characters still fit the narrowest columns (709 twips at 11.25 points).
constexpr int inset = 15;

// The Qt font of a layout font and its metrics, made once: a long print measures the same few fonts
// thousands of times.
struct Measure {
    QFont font;
    QFontMetricsF metrics;
    int lineHeight;
};

bool sameFont(const Font& a, const Font& b) {
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.family == b.family;
}

const Measure& measure(const Font& font) {
    // A print uses a handful of fonts. They must not outlive the application's font database: the
    // cache empties when the application ends.
    using Cache = QList<std::pair<Font, std::shared_ptr<const Measure>>>;
    static Cache* cache = [] {
        static Cache made;
        qAddPostRoutine([] { made.clear(); });
        return &made;
    }();
    for (const auto& [known, measured] : *cache) {
        if (sameFont(known, font))
            return *measured;
    }
    const QFont qfont = qtFont(font);
    const QFontMetricsF metrics(qfont);
    cache->append({font, std::make_shared<const Measure>(Measure{qfont, metrics, qCeil(metrics.height())})});
    return *cache->last().second;
}

QStringList paragraphs(const QString& text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return {text};
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain.split(QLatin1Char('\n'));
}

void appendWrapped(QStringList& lines, const QString& paragraph, const QFont& font, int width) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = paragraph.mid(line.textStart(), line.textLength());
        // A blank where the line breaks would push a centred or right-aligned line off its place.
        if (line.textStart() + line.textLength() < paragraph.size()) {
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
        }
        lines << part;
    }
    layout.endLayout();
}

} // namespace

int lineHeight(const Font& font) {
    return measure(font).lineHeight;
}

QStringList wrappedLines(const QString& text, const Font& font, int boxWidth) {
    const Measure& measured = measure(font);
    const int width = boxWidth - 2 * inset;
    QStringList lines;
    for (const QString& paragraph : paragraphs(text)) {
        if (width <= 0 || measured.metrics.horizontalAdvance(paragraph) <= width)
            lines << paragraph;
        else
            appendWrapped(lines, paragraph, measured.font, width);
    }
    return lines;
}

int textHeight(const QString& text, const Font& font, int boxWidth) {
    if (text.isEmpty())
        return 0;
    return int(wrappedLines(text, font, boxWidth).size()) * lineHeight(font) + 2 * inset;
}

QList<TextLine> placedLines(const QString& text, const Font& font, const QRect& box, Align align) {
    const QFontMetricsF& metrics = measure(font).metrics;
    const int height = lineHeight(font);
    QList<TextLine> placed;
    const int width = box.width() - 2 * inset;
    double top = box.top() + inset;
    for (const QString& line : wrappedLines(text, font, box.width())) {
        // A glyph wider than its box starts at the box's left.
        const double spare = qMax(0.0, width - metrics.horizontalAdvance(line));
        double left = box.left() + inset;
        if (align == Align::Center)
            left += spare / 2;
        else if (align == Align::Right)
            left += spare;
        placed.append({line, QPointF(left, top + metrics.ascent())});
        top += height;
    }
    return placed;
}

} // namespace report
