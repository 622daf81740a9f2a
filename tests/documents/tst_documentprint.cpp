/*
 * Prints stored documents through documents::printDocument and inspects the pages that reach the
 * preview. init gives each test function a fresh TestDatabase and a ScriptedPrompter, and sets the
 * company name. The prompter's preview hook collects every PageSet in m_previews. The helper print
 * finds the header id the way a window's list would, calls printDocument, and hands back the
 * newest preview, or an empty set when none came. The tests cover header, line and footer texts
 * and their placement, the refusal of an empty number, layouts shared by two windows, each
 * window's own tables, lookup exactly as typed, and numbers stored twice.
 */
#include "app/appcontext.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "app/report/pageset.h"
#include "app/report/painting.h"
#include "documents/documentkind.h"
#include "documents/windows/documentprint.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QtTest>

namespace {

// One detail line as storeDocument writes it: cpmc, gg and sl take these values, and the other
// columns are fixed.
struct Line {
    QString name;
    QString size;
    double quantity;
};

// A stored document in the tables `tables`_h and `tables`_b: its header and, under the same number, its
// lines. The lines carry a warehouse of their own so that a print can show whose warehouse it prints.
void storeDocument(const QString& tables, const QString& numberColumn, const QString& number,
                   const QList<Line>& items) {
    const QString header = tables + "_h";
    const QString lines = tables + "_b";
    // Receipt tables number by rkdh and type by rklx; any other number column is taken as an
    // issue, typed by cklx.
    const QString typeColumn = numberColumn == "rkdh" ? "rklx" : "cklx";
    db::exec(QStringLiteral("INSERT INTO %1 (%2, djrq, %3, ckmc, cgy) VALUES (?, ?, ?, ?, ?)")
                 .arg(header, numberColumn, typeColumn),
             {number, "2004-04-19", QStringLiteral("生产入库"), QStringLiteral("成品仓库"),
              QStringLiteral("张三")});
    for (const Line& item : items) {
        db::exec(
            QStringLiteral("INSERT INTO %1 (cpmc, gg, caizh, dw, sl, %2, ckmc) VALUES (?, ?, ?, ?, ?, ?, ?)")
                .arg(lines, numberColumn),
            {item.name, item.size, QStringLiteral("松木"), QStringLiteral("件"), item.quantity, number,
             QStringLiteral("别的仓库")});
    }
}

// The column headings of a page, left to right, joined by blanks.
QString headingRow(const report::Page& page) {
    // The widget names that carry column headings; the result follows the order of page.items, not
    // of this list.
    static const QStringList headings{"L_CpMc",   "Label68",  "Label70", "Label100",
                                      "Label101", "Label102", "Label103"};
    QStringList texts;
    for (const report::PageItem& item : page.items) {
        if (headings.contains(item.name))
            texts << item.text;
    }
    return texts.join(' ');
}

// A window printing through a layout that another window printed through first, and the texts it shows.
struct SharedPrint {
    // Window that prints first.
    QString first = {};
    // Window that prints second through the same layout; caption, title and nameHeading are what
    // its print must show.
    QString second = {};
    QString caption = {};
    QString title = {};
    QString nameHeading = {};
};

// A window's print-out of a document stored in its own tables.
struct OwnPrint {
    QString window = {};
    QString tables = {}; // the header table without "_h", the lines table without "_b"
    QString numberColumn = {};
    QString caption = {};
    QString headings = {}; // left to right, joined by blanks
};

} // namespace

// Lets QTest::addColumn and QFETCH carry these structs as test data.
Q_DECLARE_METATYPE(SharedPrint)
Q_DECLARE_METATYPE(OwnPrint)

class TestDocumentPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void receiptShowsHeaderLinesAndFooter();
    void emptyNumberBoxIsRefused_data();
    void emptyNumberBoxIsRefused();
    void sharedLayoutShowsTheTextsOfTheWindowThatPrints_data();
    void sharedLayoutShowsTheTextsOfTheWindowThatPrints();
    void everyWindowPrintsFromItsOwnTables_data();
    void everyWindowPrintsFromItsOwnTables();
    void numberIsLookedUpAsTyped();
    void secondDocumentOfTheNumberPrintsNothingTwice();

private:
    // Prints and returns the pages the preview received.
    report::PageSet print(const QString& window, const QString& number);

    // Created in init and dropped in cleanup, so no rows or prompter state outlive a test
    // function.
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Every PageSet the preview received, in order; print compares its size before and after to
    // tell whether a preview came.
    QList<report::PageSet> m_previews;
};

void TestDocumentPrint::init() {
    m_database = std::make_unique<TestDatabase>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_previews.clear();
    // The caption argument is ignored here because the prompter records captions itself in
    // previewCaptions.
    m_prompter->onPreview = [this](const QString&, const report::PageSet& pages) { m_previews << pages; };
    // Set in each init because sharedLayoutShowsTheTextsOfTheWindowThatPrints renames the company
    // between its two prints.
    app::context().companyName = QStringLiteral("兴达木业有限公司");
}

void TestDocumentPrint::cleanup() {
    m_prompter.reset();
    m_database.reset();
}

report::PageSet TestDocumentPrint::print(const QString& window, const QString& number) {
    const qsizetype before = m_previews.size();
    // The first stored document of the number, as the window's list makes it current.
    const documents::DocumentKind& kind = *documents::documentKind(window);
    // The typed number goes through db::vbTrim for the header lookup only; printDocument still
    // gets the number as typed.
    const qint64 header = db::query(QStringLiteral("SELECT min(id) AS id FROM %1 WHERE %2 = ?")
                                        .arg(kind.headerTable, kind.numberColumn()),
                                    {db::vbTrim(number)})
                              .value("id")
                              .toLongLong();
    documents::printDocument(nullptr, kind, number, header);
    // A refused print sends no preview, so an empty PageSet comes back instead of an earlier
    // test's pages.
    return m_previews.size() > before ? m_previews.last() : report::PageSet();
}

void TestDocumentPrint::receiptShowsHeaderLinesAndFooter() {
    // The lines are stored as B/1, A/2 and A/1, and print sorted by name and then size: A/1, A/2,
    // B/1.
    storeDocument("ck_cprk", "rkdh", "R040419001", {{"B", "1", 5}, {"A", "2", 2.5}, {"A", "1", 3}});

    const report::PageSet pages = print("CK_cprk_Djb", "R040419001");

    QCOMPARE(m_prompter->previewCaptions, QStringList{QStringLiteral("产品入库单_打印")});
    QCOMPARE(pages.pageCount(), 1);
    const report::Page& page = pages.page(0);
    QCOMPARE(page.texts("L_BT"), QStringList{QStringLiteral("产 品 入 库 单")});
    QCOMPARE(page.texts("l_gsmc"), QStringList{QStringLiteral("兴达木业有限公司")});
    QCOMPARE(page.texts("Label94"), QStringList{QStringLiteral("入库单号:")});
    QCOMPARE(page.texts("Field46"), QStringList{"R040419001"});
    QCOMPARE(page.texts("Field43"), QStringList{QStringLiteral("生产入库")});
    // The date is stored as 2004-04-19.
    QCOMPARE(page.texts("Field51"), QStringList{"04-19-2004"}); // as the windows show a date
    QCOMPARE(page.texts("L_CpMc"), QStringList{QStringLiteral("产品名称")});
    QCOMPARE(page.texts("Label70"), QStringList{QStringLiteral("木种")});
    QCOMPARE(page.texts("Field25"), (QStringList{"A", "A", "B"}));
    QCOMPARE(page.texts("Field27"), (QStringList{"1", "2", "1"}));
    QCOMPARE(page.texts("Field55"), (QStringList{"3", "2.5", "5"}));
    // The header's warehouse, not the "别的仓库" each line carries.
    QCOMPARE(page.texts("Field20"), QStringList{QStringLiteral("成品仓库")});
    QCOMPARE(page.texts("Field52"), QStringList{QStringLiteral("张三")});
    // The first line's name sits 142 into the first detail row, under the page header; the table, 142 to
    // 10205 in the layout, stands centred across A4.
    const int margin = (11906 - (10205 - 142)) / 2 - 142;
    QCOMPARE(page.itemsNamed("Field25").first()->rect, QRect(margin + 142, 300 + 2730 + 142, 2551, 283));
}

void TestDocumentPrint::emptyNumberBoxIsRefused_data() {
    QTest::addColumn<QString>("number");
    // Both rows are refused, so a number made only of blanks counts as empty.
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
}

void TestDocumentPrint::emptyNumberBoxIsRefused() {
    QFETCH(QString, number);

    // Header id 0: the refusal must come before any record is read.
    documents::printDocument(nullptr, *documents::documentKind("CK_cprk_Djb"), number, 0);

    QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("没有记录，不能打印！")});
    QCOMPARE(m_prompter->last().title, QStringLiteral("系统提示"));
    QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
    QVERIFY(m_previews.isEmpty());
}

void TestDocumentPrint::sharedLayoutShowsTheTextsOfTheWindowThatPrints_data() {
    QTest::addColumn<SharedPrint>("shared");
    // Each row pairs two windows whose prints share one layout, in both orders, so the texts must
    // come from the window printing last.
    QTest::newRow("raw-material receipt, then finished") << SharedPrint{.first = "CK_YlRk_DjB",
                                                                        .second = "CK_cprk_Djb",
                                                                        .caption = "产品入库单_打印",
                                                                        .title = "产 品 入 库 单",
                                                                        .nameHeading = "产品名称"};
    QTest::newRow("finished receipt, then raw-material") << SharedPrint{.first = "CK_cprk_Djb",
                                                                        .second = "CK_YlRk_DjB",
                                                                        .caption = "原材料入库单",
                                                                        .title = "原 材 料 入 库 单",
                                                                        .nameHeading = "物料名称"};
    QTest::newRow("raw-material issue, then finished") << SharedPrint{.first = "CK_YLcK_dJB",
                                                                      .second = "CK_CpCk_DjB",
                                                                      .caption = "成品出库登记表",
                                                                      .title = "产 品 出 库 单",
                                                                      .nameHeading = "产品名称"};
    QTest::newRow("finished issue, then raw-material") << SharedPrint{.first = "CK_CpCk_DjB",
                                                                      .second = "CK_YLcK_dJB",
                                                                      .caption = "原材料出库单",
                                                                      .title = "原 材 料 出 库 单",
                                                                      .nameHeading = "物料名称"};
}

void TestDocumentPrint::sharedLayoutShowsTheTextsOfTheWindowThatPrints() {
    QFETCH(SharedPrint, shared);
    // Fails with a message instead of dereferencing a null kind inside print.
    QVERIFY2(
        documents::documentKind(shared.first) && documents::documentKind(shared.second),
        qPrintable(
            QStringLiteral("%1 or %2 is missing from the window table").arg(shared.first, shared.second)));
    // The same number N1 is stored in all four tables, so either window of a pair finds a
    // document.
    for (const char* tables : {"ck_cprk", "ck_ylrk"})
        storeDocument(tables, "rkdh", "N1", {{"A", "1", 1}});
    for (const char* tables : {"ck_cpck", "ck_ylck"})
        storeDocument(tables, "ckdh", "N1", {{"A", "1", 1}});

    print(shared.first, "N1");
    // Renamed between prints so the second page must read the company name anew, not keep the
    // first print's.
    app::context().companyName = QStringLiteral("新名称木业");
    const report::PageSet pages = print(shared.second, "N1");

    QCOMPARE(m_prompter->previewCaptions.last(), shared.caption);
    QCOMPARE(pages.page(0).texts("L_BT"), QStringList{shared.title});
    QCOMPARE(pages.page(0).texts("L_CpMc"), QStringList{shared.nameHeading});
    QCOMPARE(pages.page(0).texts("l_gsmc"), QStringList{QStringLiteral("新名称木业")});
}

void TestDocumentPrint::everyWindowPrintsFromItsOwnTables_data() {
    QTest::addColumn<OwnPrint>("own");
    // One row per window; the headings differ between kinds, and the two defective kinds add a
    // seventh heading.
    QTest::newRow("finished receipt") << OwnPrint{.window = "CK_cprk_Djb",
                                                  .tables = "ck_cprk",
                                                  .numberColumn = "rkdh",
                                                  .caption = "产品入库单_打印",
                                                  .headings = "产品名称 规格尺寸 木种 颜色 单位 数量"};
    QTest::newRow("finished issue") << OwnPrint{.window = "CK_CpCk_DjB",
                                                .tables = "ck_cpck",
                                                .numberColumn = "ckdh",
                                                .caption = "成品出库登记表",
                                                .headings = "产品名称 规格尺寸 材质 颜色 单位 数量"};
    QTest::newRow("semi-finished receipt") << OwnPrint{.window = "Ck_BcPRk_DjB",
                                                       .tables = "ck_bcprk",
                                                       .numberColumn = "rkdh",
                                                       .caption = "半成品入库单",
                                                       .headings = "产品名称 规格尺寸 木种 单位 数量"};
    QTest::newRow("semi-finished issue") << OwnPrint{.window = "CK_BCpCk_DjB",
                                                     .tables = "ck_bcpck",
                                                     .numberColumn = "ckdh",
                                                     .caption = "半 成 品 出 库 单",
                                                     .headings = "产品名称 规格尺寸 木种 单位 数量"};
    QTest::newRow("raw-material receipt") << OwnPrint{.window = "CK_YlRk_DjB",
                                                      .tables = "ck_ylrk",
                                                      .numberColumn = "rkdh",
                                                      .caption = "原材料入库单",
                                                      .headings = "物料名称 规格尺寸 木种 颜色 单位 数量"};
    QTest::newRow("raw-material issue") << OwnPrint{.window = "CK_YLcK_dJB",
                                                    .tables = "ck_ylck",
                                                    .numberColumn = "ckdh",
                                                    .caption = "原材料出库单",
                                                    .headings = "物料名称 规格尺寸 材质 颜色 单位 数量"};
    QTest::newRow("defective receipt")
        << OwnPrint{.window = "Ck_CcPrK_DjB",
                    .tables = "ck_ccprk",
                    .numberColumn = "rkdh",
                    .caption = "残 次 品 入 库 单",
                    .headings = "物品名称 规格尺寸 材质 颜色 单位 数量 物品类型"};
    QTest::newRow("defective issue") << OwnPrint{.window = "Ck_CcPcK_DjB",
                                                 .tables = "ck_ccpck",
                                                 .numberColumn = "ckdh",
                                                 .caption = "残 次 品 出 库 单",
                                                 .headings =
                                                     "物品名称 规格尺寸 材质 颜色 单位 数量 物品类型"};
}

void TestDocumentPrint::everyWindowPrintsFromItsOwnTables() {
    QFETCH(OwnPrint, own);
    // Fails with a message instead of dereferencing a null kind inside print.
    QVERIFY2(documents::documentKind(own.window),
             qPrintable(QStringLiteral("%1 is missing from the window table").arg(own.window)));
    storeDocument(own.tables, own.numberColumn, "X1", {{"桌子", "80*60", 4}});

    const report::PageSet pages = print(own.window, "X1");

    QCOMPARE(m_prompter->previewCaptions, QStringList{own.caption});
    QCOMPARE(pages.page(0).texts("Field46"), QStringList{"X1"});
    QCOMPARE(pages.page(0).texts("Field51"), QStringList{"04-19-2004"});
    QCOMPARE(pages.page(0).texts("Field25"), QStringList{QStringLiteral("桌子")});
    QCOMPARE(pages.page(0).texts("Field20"), QStringList{QStringLiteral("成品仓库")});
    // Proves the layout's headings, not only its field texts, belong to this window.
    QCOMPARE(headingRow(pages.page(0)), own.headings);
}

void TestDocumentPrint::numberIsLookedUpAsTyped() {
    storeDocument("ck_cprk", "rkdh", "R1", {{"A", "1", 1}});

    // The trailing blank still finds the header, because print trims it for the lookup. No line
    // matches "R1 " and the number field prints empty, yet one page still comes out.
    const report::PageSet pages = print("CK_cprk_Djb", "R1 ");

    QCOMPARE(pages.pageCount(), 1);
    QVERIFY(pages.page(0).texts("Field25").isEmpty());
    QCOMPARE(pages.page(0).texts("Field46"), QStringList{""});
}

// A file made before the unique index may hold the number twice, in other case: the lines print once.
void TestDocumentPrint::secondDocumentOfTheNumberPrintsNothingTwice() {
    // Without the unique index the header table accepts both R1 and r1.
    db::exec("DROP INDEX ck_cprk_h_rkdh");
    storeDocument("ck_cprk", "rkdh", "R1", {{"A", "1", 1}});
    // This second header has no lines of its own.
    storeDocument("ck_cprk", "rkdh", "r1", {});

    const report::PageSet pages = print("CK_cprk_Djb", "R1");

    QCOMPARE(pages.pageCount(), 1);
    // The single line A appears once, not once for each header.
    QCOMPARE(pages.page(0).texts("Field25"), QStringList{"A"});
}

QTEST_MAIN(TestDocumentPrint)
#include "tst_documentprint.moc"
