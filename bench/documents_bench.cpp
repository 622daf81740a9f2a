// Times the document paths that grow with the data: posting a large document into a large totals
// table, one picker keystroke over a large catalogue, listing one day among many documents, and in the
// receipt window listing a 1,000-line document and confirming an edit of it.
#include "app/appcontext.h"
#include "app/db/file/database.h"
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/recordset.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/transaction.h"
#include "app/grid/boundgrid.h"
#include "bench/benchsupport.h"
#include "documents/cataloguesearch.h"
#include "documents/documentkind.h"
#include "documents/windows/documentwindow.h"
#include "posting/stockposting.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

using bench::milliseconds;

// All rows go in one transaction. Item numbers are zero-padded to five digits, so i = 42 gives
// P00042, and every row holds 10 of its item.
void fillTotals(int rows) {
    db::Transaction transaction;
    for (int i = 0; i < rows; ++i)
        db::exec("INSERT INTO ck_cp_hzk (cpbh, cpmc, gg, caizh, yanse, cplb, dw, sl, kcsx, kcxx, ckmc) "
                 "VALUES (?, ?, '100*50', '橡木', '原色', '桌类', '张', 10, '100', '5', '成品仓库')",
                 {QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("产品%1").arg(i)});
    transaction.commit();
}

db::RecordSet documentLines(int count) {
    const QStringList columns{"cpbh", "cpmc", "gg",   "caizh", "yanse", "dw",
                              "sl",   "cplb", "ckmc", "kcsx",  "kcxx"};
    QList<QVariantList> rows;
    // Every other line hits an existing row; the rest insert new ones.
    for (int i = 0; i < count; ++i) {
        // Even lines use item i*7, at most 998*7 = 6986, which is inside the 50,000 rows
        // fillTotals made. Odd lines use 90000+i, for example 90001, which lies outside that
        // range.
        const int item = i % 2 == 0 ? i * 7 : 90000 + i;
        rows << QVariantList{QStringLiteral("P%1").arg(item, 5, 10, QLatin1Char('0')),
                             QStringLiteral("产品%1").arg(item),
                             "100*50",
                             "橡木",
                             "原色",
                             "张",
                             3.0,
                             "桌类",
                             "成品仓库",
                             "100",
                             "5"};
    }
    return db::RecordSet(columns, rows);
}

// Four consecutive rows share one item. For i from 48 to 51, i/4 = 12 gives P0012 and 餐桌12, and
// the sizes run from 100*80 to 103*80.
void fillCatalogue(int rows) {
    db::Transaction transaction;
    for (int i = 0; i < rows; ++i)
        db::exec("INSERT INTO yy_bzdj_b (cpbh, cplb, cpmc, gg, caizh, yanse, dw, kcsx, kcxx) "
                 "VALUES (?, '桌类', ?, ?, '橡木', '原色', '张', '100', '5')",
                 {QStringLiteral("P%1").arg(i / 4, 4, 10, QLatin1Char('0')),
                  QStringLiteral("餐桌%1").arg(i / 4), QStringLiteral("%1*80").arg(100 + i % 4)});
    transaction.commit();
}

void fillHeaders(int rows) {
    db::Transaction transaction;
    const QDate first(2004, 1, 1);
    for (int i = 0; i < rows; ++i) {
        // There are 100 headers a day. For i = 150, the day is one after the first, and the suffix
        // i%100+1 = 51 is padded to 0051, so every number stays distinct.
        const QDate day = first.addDays(i / 100);
        db::exec(
            "INSERT INTO ck_cprk_h (rkdh, djrq, rklx, ckmc) VALUES (?, ?, '生产入库', '成品仓库')",
            {QStringLiteral("R%1%2").arg(day.toString("yyMMdd")).arg(i % 100 + 1, 4, 10, QLatin1Char('0')),
             day.toString("yyyy-MM-dd")});
    }
    transaction.commit();
}

// The 1,000 lines of one stored document: every other line's item has a totals row already.
void storeLargeDocument(const QString& number, const QString& day) {
    // The header, the lines and their posting are committed together, so the totals agree with the
    // stored document.
    db::Transaction transaction;
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq, rklx, ckmc) VALUES (?, ?, '生产入库', '成品仓库')",
             {number, day});
    const db::RecordSet lines = documentLines(1000);
    for (int i = 0; i < lines.recordCount(); ++i) {
        QVariantList values = lines.row(i);
        // The document number fills the twelfth placeholder, rkdh.
        values << number;
        db::exec("INSERT INTO ck_cprk_b (cpbh, cpmc, gg, caizh, yanse, dw, sl, cplb, ckmc, kcsx, kcxx, rkdh) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 values);
    }
    const posting::StockPosting receipt(posting::StockClassCode::Finished, posting::Direction::Receipt);
    // The lines are posted into the totals as a finished-goods receipt, as if the document had
    // been confirmed.
    receipt.post(lines);
    transaction.commit();
}

} // namespace

int main(int argc, char** argv) {
    // An offscreen platform is used unless one is set, so the window part runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The database lives in dir, which is removed when main returns.
    if (!bench::openNewDatabase(dir))
        return 1;

    // The totals are filled before the post is timed, so the post measures updates against 50,000
    // existing rows.
    fillTotals(50000);
    const db::RecordSet lines = documentLines(1000);
    const posting::StockPosting receipt(posting::StockClassCode::Finished, posting::Direction::Receipt);
    // Each in a transaction of its own, as the action of an entry that posts.
    std::printf("post 1,000 lines into 50,000 totals:   %8.1f ms\n",
                milliseconds([&] { db::writeWhole({}, [&] { receipt.post(lines); }); }));
    std::printf("unpost 1,000 lines from 50,000 totals: %8.1f ms\n",
                milliseconds([&] { db::writeWhole({}, [&] { receipt.unpost(lines); }); }));

    fillCatalogue(20000);
    int found = 0;
    const double keystroke = milliseconds(
        [&] { found = documents::searchCatalogue(documents::Catalogue::Products, "桌12").recordCount(); });
    std::printf("picker keystroke over 20,000 lines:    %8.1f ms (%d rows)\n", keystroke, found);

    fillHeaders(100000);
    db::DataControl headers;
    headers.setQuery("ck_cprk_h", "djrq = ?", {"2005-06-15"}, "rkdh");
    // Only refresh is timed. The query filters on one day and orders by document number, so it
    // lists 100 of the headers.
    const double listing = milliseconds([&] { headers.refresh(); });
    std::printf("list one day among 100,000 headers:    %8.1f ms (%d rows)\n", listing,
                headers.recordCount());

    // The window lists the day (2005-06-15, 100 documents); the large document sorts last.
    storeLargeDocument("R0506150101", "2005-06-15");
    // The prompter's fixed clock makes the window's new documents fall on the day it lists. The
    // prompter is installed before the window is built.
    bench::QuietPrompter prompter(QDateTime(QDate(2005, 6, 15), QTime(10, 0)));
    ui::setPrompter(&prompter);
    app::context().rightModify = true;
    {
        documents::DocumentWindow window(*documents::documentKind("CK_cprk_Djb"));
        window.show();
        QApplication::processEvents();
        const auto press = [&](const char* name) {
            return milliseconds([&] {
                // The named button is assumed to exist; findChild returns nullptr otherwise.
                window.findChild<QPushButton*>(name)->click();
                QApplication::processEvents(); // the grid shows the lines
            });
        };
        auto* lines = window.findChild<grid::BoundGrid*>("TDBGrid1");
        QList<double> list, edit, confirm;
        // Each of the seven rounds starts from an empty document, lists the large one, and edits
        // it. It then changes the quantity of line round*100 (0 to 600) to 7+round, so every
        // confirm stores a real change.
        for (int round = 0; round < 7; ++round) {
            press("cmdqd"); // an empty document of the day first
            list << press("cmdmd");
            edit << press("Cmdedit");
            lines->control()->moveTo(round * 100);
            lines->control()->setValue("sl", 7.0 + round);
            confirm << press("CmdOK");
        }
        // times is taken by value, so sorting does not touch the caller's lists. With seven
        // samples, index 7/2 = 3 is the middle one.
        const auto report = [](const char* what, QList<double> times) {
            std::sort(times.begin(), times.end());
            std::printf("%s %8.1f ms median, %6.1f ms worst\n", what, times.at(times.size() / 2),
                        times.last());
        };
        std::printf("window, a 1,000-line document (%d lines listed):\n", lines->control()->recordCount());
        report("  list it (后端):                      ", list);
        report("  edit it (编辑, takes it out):        ", edit);
        report("  confirm the edit (确认, store, post): ", confirm);
    }
    // The global pointer is cleared before main's locals, the prompter among them, are destroyed.
    ui::setPrompter(nullptr);
    db::Database::close();
    return 0;
}
