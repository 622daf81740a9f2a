/*
 * Prints a statistics or movement list by building a fresh copy of the class's layout and setting
 * the texts the window supplies. The layout then goes with the rows to the preview.
 */
#include "reports/windows/listprint.h"

#include "app/report/listpageframe.h"
#include "app/report/preview.h"
#include "reports/windows/listlayouts.h"

namespace reports {

void printStatistics(QWidget* parent, const StatisticsKind& kind, const db::RecordSet& rows) {
    report::Layout layout = listLayout(kind.layout);
    // Classes sharing a layout each set all its texts; the others print it as designed.
    if (!kind.print.title.isEmpty())
        report::setListTexts(layout, kind.print);
    report::previewRows(parent, layout, rows);
}

void printMovements(QWidget* parent, const MovementKind& kind, MovementList list, const Period& period,
                    const db::RecordSet& rows) {
    // Summary takes the class's summary texts, and Detail takes its detail texts.
    const MovementPrintTexts& texts = list == MovementList::Summary ? kind.summary : kind.detail;
    report::Layout layout = listLayout(texts.layout);
    report::setListTexts(layout, {period.title(texts.titleTail), texts.previewCaption, kind.nameHeading,
                                  kind.materialHeading});
    if (list == MovementList::Detail) {
        // Only the detail lists have a number heading and an F_KdH field, which take the class's
        // heading and its document's number column.
        layout.setCaption(numberHeadingName(texts.layout), kind.numberHeading());
        layout.setColumn(QStringLiteral("F_KdH"), kind.document->numberColumn());
    }
    report::previewRows(parent, layout, rows);
}

} // namespace reports
