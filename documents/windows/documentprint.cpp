#include "documents/windows/documentprint.h"

#include "app/report/preview.h"
#include "documents/documentkind.h"
#include "documents/windows/documentlayouts.h"

namespace documents {
namespace {

// Every print sets all the texts that any window sharing the layout changes, so a print never shows
// what another window printed before.
report::Layout preparedLayout(const DocumentKind& kind) {
    const PrintTexts& print = kind.print;
    report::Layout layout = documentLayout(print.layout);
    layout.previewCaption = print.previewCaption;
    layout.setCaption(QStringLiteral("L_BT"), print.title);
    layout.setCaption(QStringLiteral("L_CpMc"), kind.printNameHeading());
    return layout;
}

// The document's header beside each of its lines, ordered by name and then size. Both tables have a
// number and a warehouse column: the print shows the header's.
QString printQuery(const DocumentKind& kind) {
    return QStringLiteral("SELECT h.%1 AS %1, h.ckmc AS ckmc, h.*, b.* FROM %2 h INNER JOIN %3 b "
                          "ON h.%1 = b.%1 WHERE h.%1 = ? ORDER BY b.cpmc, b.gg")
        .arg(kind.numberColumn(), kind.headerTable, kind.linesTable);
}

} // namespace

void printDocument(QWidget* parent, const DocumentKind& kind, const QString& numberBoxText) {
    if (report::refusedWithoutRecord(parent, numberBoxText))
        return;
    report::previewQuery(parent, preparedLayout(kind), printQuery(kind), {numberBoxText});
}

} // namespace documents
