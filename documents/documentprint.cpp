#include "documents/documentprint.h"

#include "app/db/vbtext.h"
#include "app/report/paginator.h"
#include "app/ui/prompter.h"
#include "documents/documentlayouts.h"

#include <stdexcept>

namespace documents {
namespace {

// What a document window prints: through which layout, with which texts, from which tables.
struct DocumentPrint {
    QString window;
    QString layout;
    QString caption;     // of the preview window
    QString title;       // L_BT
    QString nameHeading; // L_CpMc
    QString headerTable;
    QString linesTable;
    QString numberColumn;
};

const QList<DocumentPrint>& documentPrints() {
    static const QList<DocumentPrint> all{
        {"CK_cprk_Djb", "CK_CpRk_Rpt", "产品入库单_打印", "产 品 入 库 单", "产品名称", "ck_cprk_h",
         "ck_cprk_b", "rkdh"},
        {"CK_YlRk_DjB", "CK_CpRk_Rpt", "原材料入库单", "原 材 料 入 库 单", "物料名称", "ck_ylrk_h",
         "ck_ylrk_b", "rkdh"},
        {"CK_CpCk_DjB", "CK_CpCk_Rpt", "成品出库登记表", "产 品 出 库 单", "产品名称", "ck_cpck_h",
         "ck_cpck_b", "ckdh"},
        {"CK_YLcK_dJB", "CK_CpCk_Rpt", "原材料出库单", "原 材 料 出 库 单", "物料名称", "ck_ylck_h",
         "ck_ylck_b", "ckdh"},
        {"Ck_BcPRk_DjB", "Ck_BCpRk_Rpt", "半成品入库单", "半 成 品 入 库 单", "产品名称", "ck_bcprk_h",
         "ck_bcprk_b", "rkdh"},
        {"CK_BCpCk_DjB", "Ck_BcPcK_Rpt", "半 成 品 出 库 单", "半 成 品 出 库 单", "产品名称", "ck_bcpck_h",
         "ck_bcpck_b", "ckdh"},
        {"Ck_CcPrK_DjB", "Ck_CcPrK_Rpt", "残 次 品 入 库 单", "残 次 品 入 库 单", "物品名称", "ck_ccprk_h",
         "ck_ccprk_b", "rkdh"},
        {"Ck_CcPcK_DjB", "Ck_CcPcK_Rpt", "残 次 品 出 库 单", "残 次 品 出 库 单", "物品名称", "ck_ccpck_h",
         "ck_ccpck_b", "ckdh"},
    };
    return all;
}

const DocumentPrint& documentPrint(const QString& windowName) {
    for (const DocumentPrint& print : documentPrints()) {
        if (print.window.compare(windowName, Qt::CaseInsensitive) == 0)
            return print;
    }
    throw std::out_of_range(QStringLiteral("no document window %1").arg(windowName).toStdString());
}

// Every print sets all the texts that any window sharing the layout changes, so a print never shows
// what another window printed before.
report::Layout preparedLayout(const DocumentPrint& print) {
    report::Layout layout = documentLayout(print.layout);
    layout.previewCaption = print.caption;
    layout.setCaption(QStringLiteral("L_BT"), print.title);
    layout.setCaption(QStringLiteral("L_CpMc"), print.nameHeading);
    return layout;
}

// The document's header beside each of its lines, ordered by name and then size. Both tables have a
// number and a warehouse column: the print shows the header's.
QString printQuery(const DocumentPrint& print) {
    return QStringLiteral("SELECT h.%1 AS %1, h.ckmc AS ckmc, h.*, b.* FROM %2 h INNER JOIN %3 b "
                          "ON h.%1 = b.%1 WHERE h.%1 = ? ORDER BY b.cpmc, b.gg")
        .arg(print.numberColumn, print.headerTable, print.linesTable);
}

} // namespace

void printDocument(QWidget* parent, const QString& windowName, const QString& numberBoxText) {
    if (db::vbTrim(numberBoxText).isEmpty()) {
        ui::stop(parent, QStringLiteral("没有记录，不能打印！"));
        return;
    }
    const DocumentPrint& print = documentPrint(windowName);
    const report::Layout layout = preparedLayout(print);
    const report::PageSet pages = report::paginate(layout, printQuery(print), {numberBoxText});
    ui::prompter().preview(parent, layout.previewCaption, pages);
}

} // namespace documents
