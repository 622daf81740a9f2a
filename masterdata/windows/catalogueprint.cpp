/*
 * Builds the catalogue report layout once and hands out copies with each catalogue kind's texts
 * filled in, then previews the catalogue's rows through that copy. The shared layout is kept as
 * designed, because the per-kind texts go only into the copy.
 */
#include "masterdata/windows/catalogueprint.h"

#include "app/report/listpageframe.h"
#include "app/report/preview.h"
#include "masterdata/cataloguekind.h"
#include "masterdata/catalogueprintrows.h"

namespace masterdata {
namespace {

report::Layout build() {
    using report::Align;
    report::Layout layout;
    layout.name = QStringLiteral("SyS_CpZL_Rpt");
    layout.previewCaption = QStringLiteral("产品资料统计表");
    const report::ListFrame frame; // the frame's design values are this layout's
    layout.detail = {QStringLiteral("Detail"), 435, {}};
    report::addListPageFrame(layout, frame);
    // The fields stand centred in their 425 twips row.
    constexpr int fieldTop = 71;
    // The two positions of each column run on into the next (2126, 5669, 6803 and so on), so the
    // seven columns stand side by side from 142 to 10913.
    report::addListColumns(layout, frame,
                           {{"L_CpMc", "产品名称", "Field25", "cpmc", 142, 2126, Align::Left},
                            {"Label68", "规格尺寸", "Field27", "gg", 2126, 5669, Align::Left},
                            {"L_caizh", "木种", "Field29", "caizh", 5669, 6803, Align::Center},
                            {"Label100", "颜色", "Field53", "yanse", 6803, 7654, Align::Center},
                            {"Label101", "单位", "Field54", "dw", 7654, 8362, Align::Center},
                            {"Label102", "库存上限", "Field55", "kcsx", 8362, 9638, Align::Center},
                            {"Label114", "库存下限", "Field59", "kcxx", 9638, 10913, Align::Center}},
                           fieldTop);
    // Rows are grouped by category (cplb); the group's field spans 142 to 3401.
    layout.groups << report::listGroup(frame, report::ListGroupRow::Category, 1, 330,
                                       {"Field58", "cplb", 142, 3401});
    return layout;
}

} // namespace

const report::Layout& catalogueListLayout() {
    // A function-local static: it is built on the first call and kept for the rest of the run.
    static const report::Layout layout = build();
    return layout;
}

report::Layout catalogueLayoutFor(const CatalogueKind& kind) {
    // A copy, so setting the kind's texts leaves the shared layout unchanged.
    report::Layout layout = catalogueListLayout();
    report::setListTexts(layout, kind.print);
    return layout;
}

void printCatalogue(QWidget* parent, const CatalogueKind& kind, const QString& codeBoxText) {
    // When the code box shows no record nothing is read or printed; refusedWithoutRecord shows the
    // refusal itself.
    if (report::refusedWithoutRecord(parent, codeBoxText))
        return;
    const report::Layout layout = catalogueLayoutFor(kind);
    // The rows are read at print time, so the preview shows what is stored at that moment.
    report::previewRows(parent, layout, cataloguePrintRows(kind));
}

} // namespace masterdata
