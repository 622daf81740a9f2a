// Times the stock statistics and movement queries on a stock room of some years: 50,000 stock totals;
// 10,000 receipts of 100,000 lines over three years, 2,000 items in 6 warehouses (and a tenth of that
// in a second class, to show how opening a movement window grows with its lines).
#include "app/db/file/database.h"
#include "app/db/file/fileerrors.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/transaction.h"
#include "bench/benchsupport.h"
#include "documents/stocktotalscheck.h"
#include "reports/filters.h"
#include "reports/movementqueries.h"
#include "reports/stockstatistics.h"
#include "reports/windows/movementwindow.h"
#include "reports/windows/statisticswindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

using bench::milliseconds;

// Every item index in this file is taken modulo this count, so item codes run from P00000 to
// P01999.
constexpr int items = 2000;
const QStringList warehouses{"成品仓库", "一号仓库", "二号仓库", "三号仓库", "四号仓库", "五号仓库"};
const QStringList categories{"桌类", "椅类", "柜类", "床类", "架类"};
const QStringList materials{"橡木", "松木", "胡桃木", "榉木"};
const QStringList colours{"原色", "白色", "红色", "黑色", "胡桃色"};

// Pads the item to five digits: item 42 gives "P00042".
QString code(int item) {
    return QStringLiteral("P%1").arg(item, 5, 10, QLatin1Char('0'));
}

// Totals over items, warehouses and colours; one row in fifty has come back to zero, the limits put a
// few rows below and a few above.
void fillTotals(int rows) {
    // All 50,000 inserts run in one transaction, committed once at the end.
    db::Transaction transaction;
    db::Statement insert(
        "INSERT INTO ck_cp_hzk (cpbh, cpmc, gg, caizh, yanse, cplb, dw, sl, kcsx, kcxx, ckmc) "
        "VALUES (?, ?, ?, ?, ?, ?, '张', ?, '100', '5', ?)");
    // Row i is item i % 2000 in variant i / 2000. With 50,000 rows the variant runs 0 to 24.
    // Because 5 colours and 6 warehouses share no factor, each item gets 25 different colour and
    // warehouse pairs.
    for (int i = 0; i < rows; ++i) {
        const int item = i % items;
        const int variant = i / items;
        // The quantity is 0 on every fiftieth row and (i*37) % 130 otherwise. For example, i = 1
        // gives 37 and i = 4 gives 18. The results range from 0 to 129, so against the limits 5
        // and 100 some rows fall below and some above.
        insert.exec({code(item), QStringLiteral("产品%1").arg(item),
                     QStringLiteral("%1*80").arg(100 + item % 7), materials.at(item % materials.size()),
                     colours.at(variant % colours.size()), categories.at(item % categories.size()),
                     i % 50 == 0 ? 0.0 : double((i * 37) % 130), warehouses.at(variant % warehouses.size())});
    }
    transaction.commit();
}

// Receipts spread evenly over three years, each of ten lines.
void fillDocuments(const QString& tables, int headers, int linesPerHeader) {
    db::Transaction transaction;
    db::Statement header(
        QStringLiteral("INSERT INTO %1_h (rkdh, djrq, rklx, ckmc, cgy) VALUES (?, ?, '生产入库', ?, '张三')")
            .arg(tables));
    db::Statement line(
        QStringLiteral("INSERT INTO %1_b (rkdh, cpbh, cpmc, gg, caizh, yanse, dw, sl, cplb, ckmc) "
                       "VALUES (?, ?, ?, ?, ?, ?, '张', ?, ?, ?)")
            .arg(tables));
    const QDate first(2004, 1, 1);
    // From 2004-01-01 to 2006-12-31 inclusive, with 2004 a leap year: 366 + 365 + 365 = 1096 days.
    const int days = int(first.daysTo(QDate(2006, 12, 31))) + 1;
    for (int h = 0; h < headers; ++h) {
        // Integer division spreads headers in order over the days, about nine a day for 10,000
        // headers. For example, h = 5000 gives day offset 548, which is 2005-07-02.
        const QDate day = first.addDays(qint64(h) * days / headers);
        // The date plus the five-digit header index makes every number unique: h = 5000 gives
        // "R05070205000".
        const QString number =
            QStringLiteral("R%1%2").arg(day.toString("yyMMdd")).arg(h, 5, 10, QLatin1Char('0'));
        const QString warehouse = warehouses.at(h % warehouses.size());
        header.exec({number, day.toString(Qt::ISODate), warehouse});
        for (int l = 0; l < linesPerHeader; ++l) {
            // Steps through the items so a header's ten lines hit different items: h = 1, l = 2
            // gives item 269. Quantities run from 1 to 10.
            const int item = (h * 7 + l * 131) % items;
            line.exec({number, code(item), QStringLiteral("产品%1").arg(item),
                       QStringLiteral("%1*80").arg(100 + item % 7), materials.at(item % materials.size()),
                       colours.at(l % colours.size()), double(1 + l), categories.at(item % categories.size()),
                       warehouse});
        }
    }
    transaction.commit();
}

// A figure with its goal, where the work has one.
void figure(const char* work, double ms, const char* goal = "") {
    // An empty goal means none is printed; only its first character is tested.
    if (*goal)
        std::printf("%-58s %9.1f ms   (goal %s)\n", work, ms, goal);
    else
        std::printf("%-58s %9.1f ms\n", work, ms);
}

template <typename Window, typename Kind> double openWindow(const Kind& kind) {
    Window* window = nullptr;
    // Only the constructor is timed; the deletion after it is not.
    const double ms = milliseconds([&] { window = new Window(kind); });
    delete window;
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    // Runs without a display unless a platform is already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::QuietPrompter prompter(QDateTime(QDate(2006, 12, 31), QTime(12, 0)));
    ui::setPrompter(&prompter);
    QTemporaryDir dir;
    // Ends with status 1 when no database could be opened.
    if (!bench::openNewDatabase(dir))
        return 1;

    fillTotals(50000);
    fillDocuments("ck_cprk", 10000, 10);
    // This second table is a tenth the size, so comparing the two window openings shows how the
    // time grows with the number of lines.
    fillDocuments("ck_ylrk", 1000, 10);
    std::printf("50,000 totals; ck_cprk 10,000 headers / 100,000 lines; ck_ylrk 1,000 / 10,000\n\n");

    const reports::StatisticsKind& finished = *reports::statisticsKind("Ck_CP_KcTjB");
    figure("statistics window, first open (all 50,000 marks new)",
           openWindow<reports::StatisticsWindow>(finished), "<= 300 ms");
    std::printf("  of which, again on the kept-up table:\n");
    // Each step of the window's opening is timed again, now on a table the first open has already
    // maintained.
    figure("  upkeep", milliseconds([&] { reports::maintainTotals(finished); }));
    figure("  filter lists", milliseconds([&] { reports::loadFilterLists(finished.table()); }));
    figure("  list", milliseconds([&] { reports::listTotals(finished); }));
    figure("statistics window, re-open", openWindow<reports::StatisticsWindow>(finished), "<= 300 ms");
    std::printf("  rows left after the purge: %d\n",
                db::query("SELECT count(*) AS n FROM ck_cp_hzk").valueAt(0, "n").toInt());

    figure("movement window open, 10,000 lines (lists and full list)",
           openWindow<reports::MovementWindow>(*reports::movementKind("Ck_yLrK_CxTjB")), "linear");
    figure("movement window open, 100,000 lines (lists and full list)",
           openWindow<reports::MovementWindow>(*reports::movementKind("Ck_CpRk_CxTjB")), "<= 1 s");

    const reports::MovementKind& receipts = *reports::movementKind("Ck_CpRk_CxTjB");
    // By the spreading above, headers 4718 to 4990 fall in June 2005: 273 receipts, 2,730 lines.
    const reports::Period month{QDate(2005, 6, 1), QDate(2005, 6, 30)};
    const reports::Period history{QDate(2004, 1, 1), QDate(2006, 12, 31)};
    int rows = 0;
    // Each query runs three times and the fastest time is kept.
    const auto best = [](auto action) {
        double fastest = 1e9;
        for (int run = 0; run < 3; ++run)
            fastest = std::min(fastest, milliseconds(action));
        return fastest;
    };
    figure("detail query, one month",
           best([&] { rows = reports::detailMovements(receipts, {}, month).recordCount(); }), "<= 50 ms");
    std::printf("  lines: %d\n", rows);
    figure("detail query, whole history",
           best([&] { rows = reports::detailMovements(receipts, {}, history).recordCount(); }), "<= 1 s");
    std::printf("  lines: %d\n", rows);
    figure("period summary, one month",
           best([&] { rows = reports::summariseMovements(receipts, {}, month).recordCount(); }));
    std::printf("  rows: %d\n", rows);
    figure("period summary, whole history",
           best([&] { rows = reports::summariseMovements(receipts, {}, history).recordCount(); }),
           "<= 300 ms");
    std::printf("  rows: %d\n", rows);

    // A restore compares every total with the lines: here the totals made from the lines, so that the
    // whole of both is read.
    for (const auto& [lines, totals] : {std::pair{"ck_cprk_b", "ck_cp_hzk"}, {"ck_ylrk_b", "ck_yl_hzk"}}) {
        const QString key = QStringLiteral("cpbh, cpmc, gg, caizh, yanse, cplb, dw, ckmc");
        db::exec(QStringLiteral("DELETE FROM %1").arg(totals));
        // Rebuilds each totals table from its lines, grouped by the full key and rounded to six
        // places. The totals then agree with the lines, and the check must read both tables in
        // full.
        db::exec(QStringLiteral("INSERT INTO %1 (%2, sl) SELECT %2, round(sum(sl), 6) FROM %3 GROUP BY %2")
                     .arg(totals, key, lines));
    }
    QString refusal;
    // The timing covers the whole check. A NotStockroomFile thrown by it is caught and its
    // description kept.
    figure("restore check of the totals against 110,000 lines", milliseconds([&] {
               try {
                   documents::checkStockTotals(db::Database::connection());
               } catch (const db::NotStockroomFile& error) {
                   refusal = error.description();
               }
           }),
           "<= 1 s");
    // A refusal is printed only when the check threw one.
    if (!refusal.isEmpty())
        std::printf("  refused: %s\n", qPrintable(refusal));
    return 0;
}
