/*
 * Prints statistics and movement lists by taking a named list layout, overriding its captions and,
 * for detail movements, the number column's heading and field, then handing the paginated rows to
 * the prompter's preview. Statistics keep the designed texts unless their kind sets a title;
 * movements always set their preview caption, headings and a title built from the period.
 */
#include "reports/listprint.h"

#include "app/report/paginator.h"
#include "app/ui/prompter.h"
#include "reports/listlayouts.h"

namespace reports {
namespace {

void show(QWidget* parent, const report::Layout& layout, const db::RecordSet& rows) {
    ui::prompter().preview(parent, layout.previewCaption, report::paginate(layout, rows));
}

} // namespace

void printStatistics(QWidget* parent, const StatisticsKind& kind, const db::RecordSet& rows) {
    report::Layout layout = listLayout(kind.layout);
    // Classes sharing a layout each set all its texts; the others print it as designed.
    const StatisticsPrintTexts& texts = kind.print;
    if (!texts.title.isEmpty()) {
        layout.setCaption(QStringLiteral("L_BT"), texts.title);
        layout.previewCaption = texts.previewCaption;
        layout.setCaption(QStringLiteral("L_CpMc"), texts.nameHeading);
        layout.setCaption(QStringLiteral("L_caizh"), texts.materialHeading);
    }
    show(parent, layout, rows);
}

void printMovements(QWidget* parent, const MovementKind& kind, MovementList list, const Period& period,
                    const db::RecordSet& rows) {
    // Summary and detail prints have separate layouts and texts; only the detail one lists
    // document numbers, so only it gets the number heading and column.
    const MovementPrintTexts& texts = list == MovementList::Summary ? kind.summary : kind.detail;
    report::Layout layout = listLayout(texts.layout);
    layout.previewCaption = texts.previewCaption;
    layout.setCaption(QStringLiteral("L_CpMc"), texts.nameHeading);
    layout.setCaption(QStringLiteral("L_caizh"), texts.materialHeading);
    if (list == MovementList::Detail) {
        layout.setCaption(numberHeadingName(texts.layout), kind.numberHeading());
        layout.setColumn(QStringLiteral("F_KdH"), kind.document->numberColumn);
    }
    layout.setCaption(QStringLiteral("L_BT"), period.title(texts.titleTail));
    show(parent, layout, rows);
}

} // namespace reports
