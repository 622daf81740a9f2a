#include "documents/windows/documentprint.h"

#include "app/report/preview.h"
#include "documents/documentkind.h"
#include "documents/documentprintrows.h"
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

} // namespace

void printDocument(QWidget* parent, const DocumentKind& kind, const QString& numberBoxText, qint64 headerId) {
    if (report::refusedWithoutRecord(parent, numberBoxText))
        return;
    const report::Layout layout = preparedLayout(kind);
    report::previewRows(parent, layout, documentPrintRows(kind, numberBoxText, headerId));
}

} // namespace documents
