#pragma once

#include "app/kinds/gridcolumn.h"
#include "documents/documentkind.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

// The layout of a movement print and the texts that differ between the summary and the detail print.
struct MovementPrintTexts {
    QString layout;
    QString previewCaption;
    QString titleTail; // after the period, beginning with a blank
};

// The values in which the eight movement query windows differ; one window class reads them. Tables,
// columns, direction, colour and goods type are those of the document window whose lines it reads.
struct MovementKind {
    QString windowName;
    QString caption;
    const documents::DocumentKind* document;
    QString loadCaption;   // the grid's caption until the first detail query
    QString detailCaption; // set by every detail query
    // The headings of the name and material columns, on both prints.
    QString nameHeading;
    QString materialHeading;
    MovementPrintTexts summary;
    MovementPrintTexts detail;

    // "入库" or "出库".
    QString directionWord() const { return document->directionWord(); }
    // "入库单号" or "出库单号": the number's grid column and print heading.
    QString numberHeading() const { return directionWord() + "单号"; }
    // The captions of the five filter lists.
    QStringList filterCaptions() const;
    // The caption before the period's start: "入库日期：自" or "出库日期：自".
    QString periodCaption() const { return directionWord() + "日期：自"; }
    // Date first, document number last; the summary hides both.
    QList<kinds::GridColumn> gridColumns() const;
};

const QList<MovementKind>& movementKinds();
// Null when no movement window has that name.
const MovementKind* movementKind(const QString& windowName);

} // namespace reports
