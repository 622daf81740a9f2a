#pragma once

#include "app/report/layout.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

namespace report {

// How a printed text takes its box. Everything is in twips at the face the layout's font maps to, so
// the paginator, the painter and the tests agree on every break and every position. Text keeps a
// rule's width (15 twips) from every edge of its box.

// The height of one line of the font: its ascent and descent, rounded up.
int lineHeight(const Font& font);

// The lines of `text` in a box `boxWidth` twips wide: at the text's own line breaks, between words
// where a line would be wider than the box, and inside a word only where the word alone is wider.
QStringList wrappedLines(const QString& text, const Font& font, int boxWidth);

// The height of box the text needs at that width; 0 for an empty text.
int textHeight(const QString& text, const Font& font, int boxWidth);

// One line as it is drawn: its text and the start of its baseline.
struct TextLine {
    QString text;
    QPointF baseline;
};

// The wrapped lines of `text` set in `box`: the first at the top, each next one a line lower, each
// aligned across the box.
QList<TextLine> placedLines(const QString& text, const Font& font, const QRect& box, Align align);

} // namespace report
