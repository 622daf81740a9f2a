// The road a clerk takes: receipts typed into the receipt window and an issue posted, then the stock
// statistics and the movement queries of their class list, mark, sum and print them.
#include "app/db/statements/sql.h"
#include "app/report/pageset.h"
#include "app/shell/windowregistry.h"
#include "documents/windows/documentwindow.h"
#include "posting/stockposting.h"
#include "reports/windows/reportwindows.h"
#include "tests/documents/documentfixture.h"
#include "tests/reports/reportdata.h"
#include "tests/support/offscreenwarnings.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Reads the texts under one heading of the window's grid, found by its object name; the window
// must hold a grid named TDBGrid1.
QStringList column(QWidget* window, const QString& heading) {
    return reportdata::columnTexts(window->findChild<QTableView*>("TDBGrid1")->model(), heading);
}

// Clicks the named push button as the operator would; the window must hold such a button.
void click(QWidget* window, const char* button) {
    window->findChild<QPushButton*>(button)->click();
}

} // namespace

class TestReportsRoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void receiptsAndIssuesShowInStatisticsAndMovements();
};

// One fixture carries the whole road: receipts of 3 and 4 tables and 60 chairs, then an issue of 5
// tables, checked against three report windows.
void TestReportsRoad::receiptsAndIssuesShowInStatisticsAndMovements() {
    DocumentFixture fixture;
    QList<report::PageSet> previews;
    // Every preview the prompter is asked to show is kept, so the test can count prints and read
    // their pages.
    fixture.prompter.onPreview = [&](const QString&, const report::PageSet& pages) { previews << pages; };
    fixture.open("CK_cprk_Djb");
    fixture.enterDocument("Table", 3);
    fixture.enterDocument("Table", 4);
    fixture.enterDocument("Chair", 60); // above the chair's upper limit of 50
    // An issue of five tables, stored and posted as the issue window does.
    db::exec("INSERT INTO ck_cpck_h (ckdh, djrq, cklx, ckmc) VALUES ('C0419', '2004-04-19', '销售出库', "
             "'成品仓库')");
    // The issue line copies its product fields from the first table receipt line, so it matches
    // the stock the receipts posted; only the quantity is set, to 5.
    db::exec("INSERT INTO ck_cpck_b (ckdh, cpbh, cplb, cpmc, gg, caizh, yanse, dw, sl, ckmc, kcsx, kcxx) "
             "SELECT 'C0419', cpbh, cplb, cpmc, gg, caizh, yanse, dw, 5, ckmc, kcsx, kcxx FROM ck_cprk_b "
             "WHERE cpmc = 'Table' LIMIT 1");
    // Posting every issue line takes 5 from the 3 + 4 tables received, leaving the 2 checked next.
    posting::StockPosting(posting::StockClassCode::Finished, posting::Direction::Issue)
        .post(db::query("SELECT * FROM ck_cpck_b"));
    QCOMPARE(fixture.stock("Table"), 2.0);
    // Neither the chairs above their limit nor the issue raised a message.
    QVERIFY(fixture.prompter.messages.isEmpty());

    // A fresh registry with the report windows registered opens them by name.
    shell::WindowRegistry registry;
    reports::registerReportWindows(registry);
    QWidget* statistics = registry.open("Ck_CP_KcTjB");
    QCOMPARE(column(statistics, "产品名称"), (QStringList{"Table", "Chair"}));
    QCOMPARE(column(statistics, "数量"), (QStringList{"2", "60"}));
    QCOMPARE(column(statistics, "示警"), (QStringList{"↓", "↑"}));
    // The print carries the marks into Field56 in the grid's row order, on a single page.
    click(statistics, "Cmd_Prt");
    QCOMPARE(previews.size(), 1);
    QCOMPARE(previews.last().page(0).texts("Field56"), (QStringList{"↓", "↑"}));
    QCOMPARE(previews.last().page(0).texts("L_cur_Page"), QStringList{"第 1 页"});

    QWidget* receipts = registry.open("Ck_CpRk_CxTjB");
    QCOMPARE(column(receipts, "产品名称"), (QStringList{"Table", "Table", "Chair"}));
    // The summary groups the lines by product, so the tables read 3 + 4 = 7, and it opens a
    // preview of its own, which raises the count to 2 before any print.
    click(receipts, "CMD_HzTj");
    QCOMPARE(column(receipts, "产品名称"), (QStringList{"Table", "Chair"}));
    QCOMPARE(column(receipts, "数量"), (QStringList{"7", "60"}));
    QCOMPARE(previews.size(), 2);
    // The print after the summary lays out the quantities of the three receipt lines, not the
    // summed rows.
    click(receipts, "Cmd_Prt");
    QCOMPARE(previews.size(), 3);
    QCOMPARE(previews.last().page(0).texts("Field55"), (QStringList{"3", "4", "60"}));

    QWidget* issues = registry.open("YY_CpCk_CxTjB");
    QCOMPARE(column(issues, "出库单号").size(), 1);
    QCOMPARE(column(issues, "数量"), QStringList{"5"});
    QVERIFY(fixture.prompter.messages.isEmpty());
    // The test deletes the windows the registry opened before it ends.
    for (QWidget* window : registry.openWindows())
        delete window;
}

QTEST_MAIN(TestReportsRoad)
#include "tst_reportsroad.moc"
