/*
 * Passes a layout and its rows through paginate to the prompter's modal preview, and refuses
 * single-record prints whose key box is empty once trimmed.
 */
#include "app/report/preview.h"

#include "app/db/statements/vbtext.h"
#include "app/report/paginator.h"
#include "app/ui/prompter.h"

namespace report {

void previewRows(QWidget* parent, const Layout& layout, const db::RecordSet& rows) {
    ui::prompter().preview(parent, layout.previewCaption, paginate(layout, rows));
}

bool refusedWithoutRecord(QWidget* parent, const QString& keyBoxText) {
    if (!db::vbTrim(keyBoxText).isEmpty())
        return false;
    ui::stop(parent, QStringLiteral("没有记录，不能打印！"));
    return true;
}

} // namespace report
