/*
 * Exercises the twelve report windows that the shell's tool table opens: stock statistics windows,
 * and receipt and issue movement windows. Each test starts from a fresh test database, scripted
 * prompter and window registry, built in init and torn down in cleanup, so no window or row
 * outlives its test. A test fills the summary or movement tables through the reportdata helpers,
 * opens a window by name and drives its filter boxes, options and buttons as an operator would. It
 * then reads the grid through Screen and the printed pages through the previews the prompter
 * collects, while the prompter's messages stand for every error shown.
 */
#include "app/appcontext.h"
#include "app/db/statements/sql.h"
#include "app/report/pageset.h"
#include "app/shell/tooltable.h"
#include "app/shell/windowregistry.h"
#include "reports/windows/movementwindow.h"
#include "reports/windows/reportwindows.h"
#include "reports/windows/statisticswindow.h"
#include "tests/reports/reportdata.h"
#include "tests/support/gridtyping.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {

// The twelve report windows; the tool table must offer as many open-window targets among these
// names as the list holds.
const QStringList windowNames{"Ck_CP_KcTjB",   "Ck_BcP_kcTjB",  "Ck_YLKc_TjB",    "CK_CcP_KcTjB",
                              "Ck_CpRk_CxTjB", "YY_CpCk_CxTjB", "Ck_BcPrK_CxTjB", "YY_BcpcK_cxTjB",
                              "Ck_yLrK_CxTjB", "YY_yLcK_CxTjB", "Ck_CcpRk_CxtJb", "YY_CcPcK_CxTjB"};

// What a test reads of a window.
struct Screen {
    // Borrowed from the registry and deleted in cleanup, so a Screen must not outlive its test.
    QWidget* window;

    // Looks a child up by type and object name and aborts the run rather than return null, so a
    // renamed control fails at once.
    template <typename T> T* get(const QString& name) const {
        T* child = window->findChild<T*>(name);
        if (!child)
            qFatal("no control %s", qPrintable(name));
        return child;
    }
    // The filter boxes.
    QComboBox* warehouseBox() const { return get<QComboBox>("Combo1_0"); }
    QComboBox* classBox() const { return get<QComboBox>("Combo1_1"); }
    QComboBox* materialBox() const { return get<QComboBox>("Combo1_2"); }
    QComboBox* nameBox() const { return get<QComboBox>("Combo1_3"); }
    QComboBox* sizeBox() const { return get<QComboBox>("Combo1_4"); }
    QComboBox* goodsTypeBox() const { return get<QComboBox>("Combo1_5"); }
    QTableView* grid() const { return get<QTableView>("TDBGrid1"); }
    // The label above the grid, which a window retitles for its summary or after a query.
    QString caption() const { return get<QLabel>("TDBGrid1_Caption")->text(); }
    void click(const QString& name) const { get<QPushButton>(name)->click(); }
    QStringList columnTexts(const QString& heading) const {
        return reportdata::columnTexts(grid()->model(), heading);
    }
    // Headers of every model column in model order, hidden columns included.
    QStringList headings() const {
        QStringList texts;
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            texts << grid()->model()->headerData(c, Qt::Horizontal).toString();
        return texts;
    }
};

// Picks an item of a list as the operator does.
void pick(QComboBox* list, const QString& item) {
    const int row = list->findText(item);
    QVERIFY2(row >= 0, qPrintable(item));
    // Setting the index and then emitting activated copies what a real pick sends; the windows
    // treat a plain index or text change as typing, which runs no query.
    list->setCurrentIndex(row);
    emit list->activated(row);
}

// The items in the order the list holds them.
QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// The items in text order: the lists keep whatever order the database delivers.
QStringList sortedItems(const QComboBox* list) {
    QStringList texts = items(list);
    texts.sort();
    return texts;
}

// One stock-total row with a fixed class, material, upper limit of 100 and lower limit of 10. On
// opening, 500 is marked as above the upper limit, 5 as below the lower limit, and 50 gets a blank
// mark.
void addTotal(const char* warehouse, const char* name, const char* size, double quantity) {
    reportdata::addTotal("ck_cp_hzk", {{"ckmc", warehouse},
                                       {"cplb", "家具"},
                                       {"cpmc", name},
                                       {"gg", size},
                                       {"caizh", "松木"},
                                       {"sl", quantity},
                                       {"kcsx", "100"},
                                       {"kcxx", "10"}});
}

// A header and one line for the movement tables named by the prefix, the line always of size 1200;
// the quantity is a QVariant so a null quantity can be stored.
void addReceipt(const QString& tables, const QString& numberColumn, const QString& number, const QDate& date,
                const char* warehouse, const char* name, const QVariant& quantity) {
    reportdata::addHeader(tables, numberColumn, number, date.toString(Qt::ISODate));
    reportdata::addLine(tables, {{numberColumn, number},
                                 {"ckmc", warehouse},
                                 {"cplb", "家具"},
                                 {"cpmc", name},
                                 {"gg", "1200"},
                                 {"sl", quantity}});
}

// A name and a size typed into a window's filter boxes, the name box left one way, and what follows.
struct TypedFilter {
    // The object name of the window the row opens.
    QString window = {};
    QString leave = {};       // "focus", "mouse", "keys", "wheel"… or the button clicked
    QStringList listed = {};  // the names the list shows, sorted
    QString size = {};        // what the size box shows
    int sizes = 0;            // the sizes it offers
    QStringList printed = {}; // the names printed, sorted
};

} // namespace

// Lets QTest carry a TypedFilter in a data column.
Q_DECLARE_METATYPE(TypedFilter)

class TestReportWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init();
    void cleanup();

    void everyToolOpensItsWindow();
    void statisticsOpenMarksPurgesAndLists();
    void statisticsPickFiltersAtOnceTypingWaits();
    void statisticsOptionQueriesOnceHoweverChosen_data();
    void statisticsOptionQueriesOnceHoweverChosen();
    void statisticsNameCascadeAndClear();
    void defectiveStatisticsWindow();
    void statisticsPrintShowsTheGridRowsInTheFrame();
    void sharedStatisticsLayoutTakesThePrintersTexts();
    void movementOpensOnEveryLineThenQueriesThePeriod();
    void movementRefusesAPeriodEndingBeforeItStarts();
    void movementSummaryListsAndPrintsEachGroupOnce();
    void movementDetailPrintHeadsTheNumberByDirection();
    void filterListFailureIsReportedOnce();
    void failedUpkeepIsReportedAndTheTableListed();
    void typedFilterRunsOnlyAsAPick_data();
    void typedFilterRunsOnlyAsAPick();

private:
    Screen open(const QString& name);

    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<shell::WindowRegistry> m_registry;
    QList<report::PageSet> m_previews;
};

void TestReportWindows::init() {
    m_database.reset(new TestDatabase);
    m_prompter.reset(new ScriptedPrompter);
    // Each preview is appended in order, so tests read the first, the last or the nth print.
    m_prompter->onPreview = [this](const QString&, const report::PageSet& pages) { m_previews << pages; };
    m_previews.clear();
    m_registry.reset(new shell::WindowRegistry);
    reports::registerReportWindows(*m_registry);
    // Prints show the operator and the company, so both are set before any window opens.
    app::context().operatorName = QStringLiteral("王五");
    app::context().companyName = QStringLiteral("大地家具厂");
}

void TestReportWindows::cleanup() {
    // Windows are deleted before the registry, prompter and database they rely on are reset.
    for (QWidget* window : m_registry->openWindows())
        delete window;
    m_registry.reset();
    m_prompter.reset();
    m_database.reset();
}

// Opening a name that is already open returns the same window; an unknown name aborts the run.
Screen TestReportWindows::open(const QString& name) {
    QWidget* window = m_registry->open(name);
    if (!window)
        qFatal("no window %s", qPrintable(name));
    return {window};
}

void TestReportWindows::everyToolOpensItsWindow() {
    QStringList targets;
    for (const shell::ToolDesign& tool : shell::toolTable()) {
        if (tool.command == shell::Command::OpenWindow &&
            windowNames.contains(QString::fromLatin1(tool.target)))
            targets << QString::fromLatin1(tool.target);
    }
    // As many tool entries open report windows as there are report window names.
    QCOMPARE(targets.size(), windowNames.size());
    for (const QString& target : targets) {
        const Screen screen = open(target);
        QCOMPARE(screen.window->objectName(), target);
        QVERIFY(!screen.window->windowTitle().isEmpty());
        // A second open hands back the window already shown, not a new one.
        QCOMPARE(m_registry->open(target), screen.window); // once only
    }
    // The window title and the grid caption are different texts.
    QCOMPARE(open("Ck_CP_KcTjB").window->windowTitle(), "成品_库存查询统计表");
    QCOMPARE(open("Ck_CP_KcTjB").caption(), "成品_库存情况统计表");
    QCOMPARE(open("YY_CpCk_CxTjB").window->windowTitle(), "产品出库查询统计表");
    QVERIFY(m_prompter->messages.isEmpty());
}

// Rows of 50, 5, 0 and an unnamed 500: opening deletes the zero row (four rows become the three
// counted at the end) and marks the rest against the limits 10 and 100.
void TestReportWindows::statisticsOpenMarksPurgesAndLists() {
    addTotal("成品仓库", "桌子", "1200", 50);
    addTotal("成品仓库", "椅子", "450", 5);
    addTotal("二号仓库", "柜子", "800", 0);
    addTotal("二号仓库", "", "800", 500);

    const Screen screen = open("Ck_CP_KcTjB");
    QCOMPARE(screen.headings(), (QStringList{"产品名称", "规格尺寸", "材质", "颜色", "单位", "数量", "示警",
                                             "上限", "下限", "仓库名称", "产品类别"}));
    // The zero row is gone, the row without a name is listed until the first filter.
    QCOMPARE(screen.columnTexts("产品名称"), (QStringList{"", "桌子", "椅子"}));
    // The unnamed 500 is above 100, 50 lies between the limits, and 5 is below 10.
    QCOMPARE(screen.columnTexts("示警"), (QStringList{"↑", " ", "↓"}));
    // Opt4, the option that lists every row, is the one checked on opening.
    QVERIFY(screen.get<QRadioButton>("Opt4")->isChecked());
    // The lists were read before the purge, so they still offer the purged row's values.
    QCOMPARE(sortedItems(screen.warehouseBox()), (QStringList{"二号仓库", "成品仓库"}));
    QCOMPARE(screen.warehouseBox()->currentText(), "");
    QCOMPARE(screen.get<QLabel>("Label3")->text(), "注意：以上框内各项，为查询或打印条件。");
    QCOMPARE(screen.get<QLabel>("Label2")->text(), "      请选择好查询或打印条件，空值默认为不选择该条件。");
    QCOMPARE(reportdata::count("ck_cp_hzk"), 3);
}

void TestReportWindows::statisticsPickFiltersAtOnceTypingWaits() {
    addTotal("成品仓库", "桌子", "1200", 50);
    addTotal("成品仓库", "椅子", "450", 5);
    addTotal("二号仓库", "柜子", "800", 500);
    const Screen screen = open("Ck_CP_KcTjB");

    pick(screen.warehouseBox(), "成品仓库");
    QCOMPARE(screen.columnTexts("产品名称"), (QStringList{"桌子", "椅子"}));
    screen.warehouseBox()->setEditText("二号仓库");
    QCOMPARE(screen.columnTexts("产品名称"), (QStringList{"桌子", "椅子"})); // typing runs nothing
    // Opt2 lists rows above the upper limit, and here it queries with the typed warehouse, leaving
    // only the 500 cupboard.
    screen.get<QRadioButton>("Opt2")->click(); // an option queries with the typed text
    QCOMPARE(screen.columnTexts("产品名称"), QStringList{"柜子"});
    screen.warehouseBox()->setEditText("成品仓库");
    // Opt1 lists rows below the lower limit (the chair at 5), and Opt3 lists rows between the
    // limits (the table at 50).
    screen.get<QRadioButton>("Opt1")->click();
    QCOMPARE(screen.columnTexts("产品名称"), QStringList{"椅子"});
    screen.get<QRadioButton>("Opt3")->click();
    QCOMPARE(screen.columnTexts("产品名称"), QStringList{"桌子"});

    // Typed text stays as typed: the prefix of a size is no size, however well it completes.
    QApplication::setActiveWindow(screen.window);
    screen.sizeBox()->setFocus();
    // The editable box may offer 1200 as a completion, but the text stays "12", and the find then
    // matches no size exactly, so no rows are listed.
    QTest::keyClicks(screen.sizeBox()->lineEdit(), "12");
    QCOMPARE(screen.sizeBox()->currentText(), "12");
    screen.click("CMD_FinD");
    QCOMPARE(screen.grid()->model()->rowCount(), 0);
    // Enter on typed text is no pick: it waits for the next query too.
    screen.sizeBox()->setEditText("1200");
    QTest::keyClick(screen.sizeBox()->lineEdit(), Qt::Key_Return);
    QCOMPARE(screen.grid()->model()->rowCount(), 0);
    screen.click("CMD_FinD");
    QCOMPARE(screen.columnTexts("产品名称"), QStringList{"桌子"});
}

// Each row names the option, how it is chosen, a size typed beforehand and the names expected in
// the grid and on the print.
void TestReportWindows::statisticsOptionQueriesOnceHoweverChosen_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed"); // a size typed, not applied, before the option is chosen
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("click") << "Opt1"
                           << "click" << QString() << QStringList{"椅子"};
    QTest::newRow("arrow key") << "Opt3"
                               << "Up" << QString() << QStringList{"桌子"};
    QTest::newRow("space key") << "Opt2"
                               << "Space" << QString() << QStringList{"柜子"};
    QTest::newRow("accessibility toggle") << "Opt1"
                                          << "Toggle" << QString() << QStringList{"椅子"};
    // The option already chosen, chosen again: the query runs with the lists as they now read.
    QTest::newRow("click on the chosen one") << "Opt4"
                                             << "click"
                                             << "1200" << QStringList{"桌子"};
    QTest::newRow("space key on the chosen one") << "Opt4"
                                                 << "Space"
                                                 << "1200" << QStringList{"桌子"};
    QTest::newRow("accessibility toggle on the chosen one") << "Opt4"
                                                            << "Toggle"
                                                            << "1200" << QStringList{"桌子"};
}

// However an option is chosen, again or anew, the list shows its rows, read once, and the print prints them.
void TestReportWindows::statisticsOptionQueriesOnceHoweverChosen() {
    QFETCH(QString, option);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    addTotal("成品仓库", "桌子", "1200", 50);
    addTotal("成品仓库", "椅子", "450", 5);
    addTotal("成品仓库", "柜子", "800", 500);
    const Screen screen = open("Ck_CP_KcTjB");
    screen.sizeBox()->setEditText(typed);
    auto* chosen = screen.get<QRadioButton>(option);
    // Counts model resets, so a choice that both toggles and clicks can be caught if it queries
    // twice.
    QSignalSpy queries(screen.grid()->model(), &QAbstractItemModel::modelReset);

    if (how == "click") {
        QTest::mouseClick(chosen, Qt::LeftButton);
    } else if (how == "Toggle") {
        // As a screen reader works an option: through the actions it offers, the one that chooses it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(chosen);
        QVERIFY(accessible && accessible->actionInterface());
        QCOMPARE(accessible->role(), QAccessible::RadioButton);
        const QStringList offered = accessible->actionInterface()->actionNames();
        QCOMPARE(offered, (QStringList{QAccessibleActionInterface::toggleAction(),
                                       QAccessibleActionInterface::setFocusAction()}));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(accessible->state().checked);
    } else {
        QApplication::setActiveWindow(screen.window);
        // The Up arrow moves the check within the group, so starting from Opt4 it lands on Opt3,
        // the option this row expects; Space acts on the option that has the focus.
        QWidget* from = how == "Up" ? screen.get<QRadioButton>("Opt4") : chosen;
        from->setFocus();
        // The focus arrives through the event loop once the window is active, so the check retries
        // until it does.
        QTRY_VERIFY(from->hasFocus());
        QTest::keyClick(from, how == "Up" ? Qt::Key_Up : Qt::Key_Space);
    }

    QVERIFY(chosen->isChecked());
    QCOMPARE(queries.count(), 1);
    QCOMPARE(screen.columnTexts("产品名称"), listed);
    screen.click("Cmd_Prt");
    // Field25 is where the print lays out the product names.
    QCOMPARE(m_previews.last().page(0).texts("Field25"), listed);
}

void TestReportWindows::statisticsNameCascadeAndClear() {
    addTotal("成品仓库", "桌子", "1200", 50);
    addTotal("二号仓库", "桌子", "1500", 50);
    // A name holding an apostrophe must still find its own size after it is picked.
    addTotal("成品仓库", "O'Hara 椅", "450", 50);
    // A stool with no size, class, material or limits, and a quantity of 5.
    reportdata::addTotal("ck_cp_hzk", {{"ckmc", "成品仓库"}, {"cpmc", "凳子"}, {"sl", 5}});
    const Screen screen = open("Ck_CP_KcTjB");
    // Three sizes, 1200, 1500 and 450: the stool's missing size adds no item.
    QCOMPARE(items(screen.sizeBox()).size(), 3);

    pick(screen.nameBox(), "桌子");
    // Picking a name refills the sizes with that name's sizes only.
    QCOMPARE(sortedItems(screen.sizeBox()), (QStringList{"1200", "1500"}));
    QCOMPARE(screen.columnTexts("产品名称"), (QStringList{"桌子", "桌子"}));
    pick(screen.sizeBox(), "1500");
    QCOMPARE(screen.columnTexts("仓库名称"), QStringList{"二号仓库"});
    pick(screen.nameBox(), "凳子"); // no sizes: the size list and its text stay
    QCOMPARE(sortedItems(screen.sizeBox()), (QStringList{"1200", "1500"}));
    QCOMPARE(screen.sizeBox()->currentText(), "1500");
    QCOMPARE(screen.grid()->model()->rowCount(), 0);
    pick(screen.nameBox(), "O'Hara 椅");
    QCOMPARE(items(screen.sizeBox()), QStringList{"450"});
    QCOMPARE(screen.columnTexts("产品名称"), QStringList{"O'Hara 椅"});

    screen.get<QRadioButton>("Opt2")->click();
    // Command1 empties the text of the five boxes, keeps the size items and the checked option,
    // and queries again.
    screen.click("Command1");
    for (const QComboBox* box :
         {screen.warehouseBox(), screen.classBox(), screen.materialBox(), screen.nameBox(), screen.sizeBox()})
        QCOMPARE(box->currentText(), "");
    QCOMPARE(items(screen.sizeBox()), QStringList{"450"});
    QVERIFY(screen.get<QRadioButton>("Opt2")->isChecked());
    // Only the stool, whose missing limits read as 0, lies above its upper limit.
    QCOMPARE(screen.columnTexts("产品名称"), QStringList{"凳子"});
    QVERIFY(m_prompter->messages.isEmpty());
}

// The defective-goods window has a fixed list of goods types, no options and no mark column, and
// its first column is the goods type.
void TestReportWindows::defectiveStatisticsWindow() {
    reportdata::addTotal("ck_ccp_hzk",
                         {{"ckmc", "残品仓库"}, {"cpmc", "桌子"}, {"cp_lx", "成品"}, {"sl", 2}});
    reportdata::addTotal("ck_ccp_hzk",
                         {{"ckmc", "残品仓库"}, {"cpmc", "桌面"}, {"cp_lx", "半成品"}, {"sl", 3}});
    const Screen screen = open("CK_CcP_KcTjB");
    QCOMPARE(items(screen.goodsTypeBox()), (QStringList{"成品", "半成品", "原材料"}));
    QCOMPARE(screen.goodsTypeBox()->currentText(), ""); // no goods type chosen until the operator picks one
    QCOMPARE(screen.get<QLabel>("Label1_5")->text(), "残品类别：");
    QVERIFY(screen.window->findChildren<QRadioButton*>().isEmpty());
    QCOMPARE(screen.headings().first(), "残品类型");
    QVERIFY(!screen.headings().contains("示警"));
    QCOMPARE(screen.columnTexts("残品类型"), (QStringList{"半成品", "成品"}));
    // With no goods type chosen, the find lists both rows; picking a type filters at once.
    screen.click("CMD_FinD");
    QCOMPARE(screen.columnTexts("物品名称"), (QStringList{"桌面", "桌子"}));
    pick(screen.goodsTypeBox(), "成品");
    QCOMPARE(screen.columnTexts("物品名称"), QStringList{"桌子"});
}

// The print lays out what the grid shows, in its order, with the factory, the operator, the print time
// and the page numbers on every page; a long list runs over two pages.
void TestReportWindows::statisticsPrintShowsTheGridRowsInTheFrame() {
    // Forty-five tables named with a two-digit number alternate between two warehouses (even i in
    // one, odd i in the other), with quantities 1 to 9, all below the lower limit of 10. A
    // cupboard of 500 is added in a third warehouse.
    for (int i = 0; i < 45; ++i)
        addTotal(i % 2 ? "成品仓库" : "二号仓库",
                 qPrintable(QStringLiteral("桌子%1").arg(i, 2, 10, QChar('0'))), "1200", 1 + i % 9);
    addTotal("三号仓库", "柜子", "800", 500);
    const Screen screen = open("Ck_CP_KcTjB");
    // Opt1 lists the 45 low rows and leaves out the cupboard.
    screen.get<QRadioButton>("Opt1")->click();
    screen.warehouseBox()->setEditText("三号仓库"); // typed, not applied: the print shows the grid as it is
    screen.click("Cmd_Prt");

    QCOMPARE(m_prompter->previewCaptions, QStringList{"产品_成品库存情况统计表"});
    const report::PageSet& pages = m_previews.last();
    // Forty-five rows fill two pages.
    QCOMPARE(pages.pageCount(), 2);
    QStringList printed;
    for (int p = 0; p < pages.pageCount(); ++p) {
        const report::Page& page = pages.page(p);
        QCOMPARE(page.texts("L_BT"), QStringList{"成 品 库 存 情 况 统 计 表"});
        QCOMPARE(page.texts("l_gsmc"), QStringList{"大地家具厂"});
        QCOMPARE(page.texts("Label104"), QStringList{"制表:"});
        QCOMPARE(page.texts("L_Zb"), QStringList{"王五"});
        // The print time comes from the prompter's clock, so it is fixed.
        QCOMPARE(page.texts("L_DATE"), QStringList{"统计打印时间:04-19-2004  14:05:09"});
        QCOMPARE(page.texts("L_cur_Page"), QStringList{QStringLiteral("第 %1 页").arg(p + 1)});
        QCOMPARE(page.texts("Label105"), QStringList{"共计："});
        // Field48 holds the page count: 2 here, and 1 for the empty print checked later.
        QCOMPARE(page.texts("Field48"), QStringList{"2"});
        QCOMPARE(page.texts("L_CpMc"), QStringList{"产品名称"});
        QCOMPARE(page.texts("L_caizh"), QStringList{"木种"});
        printed << page.texts("Field25");
    }
    QCOMPARE(printed, screen.columnTexts("产品名称"));
    QCOMPARE(printed.size(), 45); // all but the cupboard lie below the lower limit of 10
    // One warehouse row per warehouse, however many pages.
    QStringList warehouses;
    for (const report::Page& page : pages.pages())
        warehouses << page.texts("Field57");
    // The warehouse heading Field57 appears once for each warehouse across the two pages.
    QCOMPARE(warehouses, (QStringList{"二号仓库", "成品仓库"}));
}

// The raw-material and finished-goods windows share one print layout. Each print sets its own
// title and headings, so the third print must not keep the finished-goods texts from the second.
void TestReportWindows::sharedStatisticsLayoutTakesThePrintersTexts() {
    open("Ck_YLKc_TjB").click("Cmd_Prt");
    open("Ck_CP_KcTjB").click("Cmd_Prt");
    open("Ck_YLKc_TjB").click("Cmd_Prt");
    QCOMPARE(m_prompter->previewCaptions, (QStringList{"物品原材料库存情况统计表", "产品_成品库存情况统计表",
                                                       "物品原材料库存情况统计表"}));
    QCOMPARE(m_previews.at(1).page(0).texts("L_BT"), QStringList{"成 品 库 存 情 况 统 计 表"});
    QCOMPARE(m_previews.at(1).page(0).texts("L_CpMc"), QStringList{"产品名称"});
    QCOMPARE(m_previews.at(1).page(0).texts("L_caizh"), QStringList{"木种"});
    QCOMPARE(m_previews.at(2).page(0).texts("L_BT"), QStringList{"物品原材料库存情况统计表"});
    QCOMPARE(m_previews.at(2).page(0).texts("L_CpMc"), QStringList{"物料名称"});
    QCOMPARE(m_previews.at(2).page(0).texts("L_caizh"), QStringList{"材质"});
    // An empty list prints one page of furniture.
    QCOMPARE(m_previews.at(0).pageCount(), 1);
    QCOMPARE(m_previews.at(0).page(0).texts("Field48"), QStringList{"1"});
}

// At opening the period runs from 30 days back to today, yet every line is listed, R1 from 40 days
// back included; CMD_FinD then applies the period and drops R1.
void TestReportWindows::movementOpensOnEveryLineThenQueriesThePeriod() {
    const QDate today = m_prompter->clock.date();
    addReceipt("ck_cprk", "rkdh", "R1", today.addDays(-40), "成品仓库", "桌子", 1);
    addReceipt("ck_cprk", "rkdh", "R2", today.addDays(-30), "成品仓库", "椅子", 2);
    addReceipt("ck_cprk", "rkdh", "R3", today, "二号仓库", "桌子", 3);
    const Screen screen = open("Ck_CpRk_CxTjB");
    QCOMPARE(screen.get<QDateEdit>("DTPicker1")->date(), today.addDays(-30));
    QCOMPARE(screen.get<QDateEdit>("DTPicker2")->date(), today);
    QCOMPARE(screen.get<QLabel>("Label1_5")->text(), "入库日期：自");
    QCOMPARE(screen.caption(), "成品入库_详细情况统计表");
    QCOMPARE(screen.headings(), (QStringList{"入库日期", "仓库名称", "产品名称", "规格尺寸", "材质", "颜色",
                                             "单位", "数量", "产品类别", "入库单号"}));
    QCOMPARE(screen.columnTexts("入库单号"), (QStringList{"R3", "R1", "R2"}));

    screen.click("CMD_FinD");
    QCOMPARE(screen.columnTexts("入库单号"), (QStringList{"R3", "R2"}));
    // In the form of the date pickers beside it.
    QCOMPARE(screen.columnTexts("入库日期").last(), today.addDays(-30).toString("MM-dd-yyyy"));
    screen.warehouseBox()->setEditText("成品仓库"); // typed: waits
    QCOMPARE(screen.columnTexts("入库单号"), (QStringList{"R3", "R2"}));
    pick(screen.nameBox(), "桌子"); // a pick queries at once, with the typed warehouse too
    // The typed warehouse and the picked table match no line: R1 falls outside the period and R3
    // lies in the other warehouse.
    QCOMPARE(screen.grid()->model()->rowCount(), 0);
    // Command1 clears the filters and queries the period again; the size list holds only 1200, the
    // one size every receipt uses.
    screen.click("Command1");
    QCOMPARE(screen.columnTexts("入库单号"), (QStringList{"R3", "R2"}));
    QCOMPARE(items(screen.sizeBox()), QStringList{"1200"});
}

// A start date after the end date must be refused by the find, the print and the summary alike.
void TestReportWindows::movementRefusesAPeriodEndingBeforeItStarts() {
    const QDate today = m_prompter->clock.date();
    addReceipt("ck_ylrk", "rkdh", "L1", today.addDays(-40), "原料仓库", "松木板", 1);
    const Screen screen = open("Ck_yLrK_CxTjB");
    QCOMPARE(screen.caption(), "原料入库_详细情况统计表");
    // The summary previews as well, which is the one caption counted after the refusals.
    screen.click("CMD_HzTj"); // hides the date and number
    screen.get<QDateEdit>("DTPicker1")->setDate(today.addDays(1));

    for (const char* button : {"CMD_FinD", "Cmd_Prt", "CMD_HzTj"}) {
        m_prompter->messages.clear();
        screen.click(button);
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->last().text, "选定的起始日期不能大于截止日期.");
        QCOMPARE(m_prompter->last().title, "系统提示");
        QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
    }
    QCOMPARE(m_prompter->previewCaptions.size(), 1); // only the summary before the change
    QCOMPARE(screen.grid()->model()->rowCount(), 0);
    QVERIFY(screen.grid()->isColumnHidden(0)); // the refused summary hid them again
    screen.get<QDateEdit>("DTPicker1")->setDate(today.addDays(-50));
    screen.click("CMD_FinD");
    QVERIFY(!screen.grid()->isColumnHidden(0));
    QVERIFY(!screen.grid()->isColumnHidden(9));
    // A successful find changes the caption from the one shown at opening.
    QCOMPARE(screen.caption(), "原材料入库_详细情况统计表");
    QCOMPARE(screen.columnTexts("入库单号"), QStringList{"L1"});
}

// The summary sums quantities per product: 0.1 + 0.2 shows as 0.3, 0.1234567 + 1.0000004 as
// 1.1234571, and the null quantity shows as empty, not 0.
void TestReportWindows::movementSummaryListsAndPrintsEachGroupOnce() {
    const QDate day = m_prompter->clock.date().addDays(-1);
    addReceipt("ck_cprk", "rkdh", "R1", day, "成品仓库", "桌子", 0.1);
    addReceipt("ck_cprk", "rkdh", "R2", day, "二号仓库", "柜子", 4);
    addReceipt("ck_cprk", "rkdh", "R3", day, "成品仓库", "桌子", 0.2);
    addReceipt("ck_cprk", "rkdh", "R4", day, "二号仓库", "凳子", 1);
    addReceipt("ck_cprk", "rkdh", "R5", day, "二号仓库", "椅子", QVariant()); // no quantity: none summed
    addReceipt("ck_cprk", "rkdh", "R6", day, "成品仓库", "书架", 0.1234567);
    addReceipt("ck_cprk", "rkdh", "R7", day, "成品仓库", "书架", 1.0000004); // every digit shown is summed
    const Screen screen = open("Ck_CpRk_CxTjB");
    screen.click("CMD_HzTj");

    // The window's default period: day is yesterday, so day - 29 is 30 days back and day + 1 is
    // today.
    const QString title = "自" + day.addDays(-29).toString("MM-dd-yyyy") + "至" +
                          day.addDays(1).toString("MM-dd-yyyy") + " 产品入库汇总统计表";
    QCOMPARE(screen.caption(), title);
    QVERIFY(screen.grid()->isColumnHidden(0));
    QVERIFY(screen.grid()->isColumnHidden(9));
    QCOMPARE(screen.columnTexts("产品名称"), (QStringList{"凳子", "柜子", "椅子", "书架", "桌子"}));
    QCOMPARE(screen.columnTexts("数量"), (QStringList{"1", "4", "", "1.1234571", "0.3"}));
    QCOMPARE(m_prompter->previewCaptions, QStringList{"产品入库汇总统计表"});
    const report::Page& page = m_previews.last().page(0);
    QCOMPARE(page.texts("L_BT"), QStringList{title});
    // Field57 appears once for each warehouse, and Field58 gives each group's class.
    QCOMPARE(page.texts("Field57"), (QStringList{"二号仓库", "成品仓库"}));
    QCOMPARE(page.texts("Field58"), (QStringList{"家具", "家具"}));
    QCOMPARE(page.texts("Field25"), (QStringList{"凳子", "柜子", "椅子", "书架", "桌子"}));
    QCOMPARE(page.texts("Field55"), (QStringList{"1", "4", "", "1.1234571", "0.3"}));
}

// Both prints go out under the receipt caption, but each page's title and number heading follow
// the window's direction.
void TestReportWindows::movementDetailPrintHeadsTheNumberByDirection() {
    const QDate day = m_prompter->clock.date();
    addReceipt("ck_cpck", "ckdh", "C1", day, "成品仓库", "桌子", 2);
    addReceipt("ck_cprk", "rkdh", "R1", day, "成品仓库", "桌子", 3);
    const Screen issues = open("YY_CpCk_CxTjB");
    issues.click("Cmd_Prt");
    const Screen receipts = open("Ck_CpRk_CxTjB");
    receipts.click("Cmd_Prt");

    QCOMPARE(m_prompter->previewCaptions, (QStringList{"产品入库详细统计表", "产品入库详细统计表"}));
    // The default period runs from 30 days back to today.
    const QString period = "自" + day.addDays(-30).toString("MM-dd-yyyy") + "至" + day.toString("MM-dd-yyyy");
    const report::Page& issue = m_previews.at(0).page(0);
    QCOMPARE(issue.texts("L_BT"), QStringList{period + " 成品出库详细统计表"});
    QCOMPARE(issue.texts("L_KdH"), QStringList{"出库单号"});
    QCOMPARE(issue.texts("F_KdH"), QStringList{"C1"});
    QCOMPARE(issue.texts("Field59"), QStringList{day.toString("yyyy/MM/dd")}); // the grid shows MM-dd-yyyy
    QCOMPARE(issues.columnTexts("出库日期"), QStringList{day.toString("MM-dd-yyyy")});
    const report::Page& receipt = m_previews.at(1).page(0);
    QCOMPARE(receipt.texts("L_BT"), QStringList{period + " 产品入库详细统计表"});
    QCOMPARE(receipt.texts("L_KdH"), QStringList{"入库单号"});
    QCOMPARE(receipt.texts("F_KdH"), QStringList{"R1"});
    QCOMPARE(receipt.texts("L_CpMc"), QStringList{"产品名称"});
    QCOMPARE(receipt.texts("L_caizh"), QStringList{"木种"});
    QCOMPARE(receipts.caption(), "成品入库_详细情况统计表");
}

// Dropping the line table makes both the filter lists and the grid query fail; each failure gives
// one message with no icon, and the window stays registered.
void TestReportWindows::filterListFailureIsReportedOnce() {
    db::exec("DROP TABLE ck_bcpck_b");
    const Screen screen = open("YY_BcpcK_cxTjB");
    // One report for the five lists, one for the list itself; the window stays open and usable.
    QCOMPARE(m_prompter->messages.size(), 2);
    QVERIFY(m_prompter->messages.at(0).text.contains("ck_bcpck_b"));
    QCOMPARE(m_prompter->messages.at(0).icon, ui::Icon::None);
    QCOMPARE(screen.warehouseBox()->count(), 0);
    QVERIFY(m_registry->window("YY_BcpcK_cxTjB"));
}

void TestReportWindows::failedUpkeepIsReportedAndTheTableListed() {
    addTotal("成品仓库", "桌子", "1200", 50);
    addTotal("成品仓库", "椅子", "450", 0);
    // This temporary trigger aborts every delete on the totals table, so the purge that opening
    // runs fails with the trigger's text.
    db::exec(
        "CREATE TEMP TRIGGER refuse BEFORE DELETE ON ck_cp_hzk BEGIN SELECT RAISE(ABORT, '磁盘已满'); END");
    const Screen screen = open("Ck_CP_KcTjB");
    QCOMPARE(m_prompter->texts(), QStringList{databaseFault("磁盘已满")});
    QCOMPARE(m_prompter->last().icon, ui::Icon::None);
    // Nothing half-done: no mark was kept, no row deleted; the table is listed as it stands.
    QCOMPARE(screen.columnTexts("示警"), (QStringList{"", ""}));
    QCOMPARE(reportdata::count("ck_cp_hzk"), 2);
}

// A name typed into its list, with a size typed beside it, is no pick however the list is left: it takes
// effect at the next query, and the print of a statistics window shows the rows as listed before. A pick
// from the list, by mouse or keys, refills the sizes and queries at once.
void TestReportWindows::typedFilterRunsOnlyAsAPick_data() {
    // The names expected in the grid: all three rows, only the typed Desk rows after a query, or
    // the Desk rows of a pick, each sorted. On a statistics window the print does not query and
    // prints the grid as listed; on a movement window the print queries with the typed name first.
    QTest::addColumn<TypedFilter>("filter");
    const QStringList all{"Chair", "Desk", "Desk"};
    const QStringList typed{"Desk"};
    const QStringList picked{"Desk", "Desk"};
    for (const char* window : {"Ck_CP_KcTjB", "Ck_CpRk_CxTjB"}) {
        const bool statistics = QByteArray(window) == "Ck_CP_KcTjB";
        const auto row = [&](const char* leave, TypedFilter filter) {
            filter.window = window;
            filter.leave = leave;
            QTest::addRow("%s %s", window, leave) << filter;
        };
        // Moving the focus away runs nothing: every row stays listed and the typed size stays.
        row("focus", {.listed = all, .size = "1200", .sizes = 3});
        row("CMD_FinD", {.listed = typed, .size = "1200", .sizes = 3});
        row("Cmd_Prt", {.listed = statistics ? all : typed,
                        .size = "1200",
                        .sizes = 3,
                        .printed = statistics ? all : typed});
        // Command1 clears the typed size and queries with empty filters.
        row("Command1", {.listed = all, .size = "", .sizes = 3});
        if (!statistics)
            row("CMD_HzTj", {.listed = typed, .size = "1200", .sizes = 3, .printed = typed});
        // A real pick of Desk refills the sizes with its two and clears the size text.
        row("mouse", {.listed = picked, .size = "", .sizes = 2});
        row("keys", {.listed = picked, .size = "", .sizes = 2});
        // Over the list, once the focus has left it.
        row("wheel", {.listed = all, .size = "1200", .sizes = 3});
        row("wheel in the focus", {.listed = picked, .size = "", .sizes = 2});
    }
}

void TestReportWindows::typedFilterRunsOnlyAsAPick() {
    QFETCH(TypedFilter, filter);
    const QDate today = m_prompter->clock.date();
    const auto add = [&](const char* number, const char* name, const char* gg) {
        if (filter.window == "Ck_CP_KcTjB") {
            addTotal("成品仓库", name, gg, 50);
            return;
        }
        reportdata::addHeader("ck_cprk", "rkdh", number, today.toString(Qt::ISODate));
        reportdata::addLine("ck_cprk",
                            {{"rkdh", number}, {"ckmc", "成品仓库"}, {"cpmc", name}, {"gg", gg}, {"sl", 50}});
    };
    add("R1", "Desk", "1200");
    add("R2", "Desk", "1500");
    add("R3", "Chair", "450");
    const Screen screen = open(filter.window);
    QApplication::setActiveWindow(screen.window);
    QComboBox* names = screen.nameBox();
    QComboBox* sizeBox = screen.sizeBox();
    // Desk's row in the list, which the keys and the wheel must reach.
    const int desk = names->findText("Desk");
    // The size is typed first, so the focus ends in the name box, where the keys and the wheel
    // then act.
    for (QComboBox* box : {sizeBox, names}) {
        box->setFocus();
        QTest::keyClicks(box, box == names ? "Desk" : "1200");
    }
    if (filter.leave == "focus") {
        screen.warehouseBox()->setFocus();
    } else if (filter.leave == "mouse") {
        clickListItem(names, desk);
    } else if (filter.leave == "keys") {
        // Steps down through each item up to Desk's row; every step counts as a pick.
        for (int i = 0; i <= desk; ++i) // each item the keys reach is picked
            QTest::keyClick(names, Qt::Key_Down);
    } else if (filter.leave == "wheel") {
        screen.warehouseBox()->setFocus();
        turnWheel(names);
        QCOMPARE(names->currentText(), "Desk");
        QVERIFY((names->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus); // nor does it give the focus
    } else if (filter.leave == "wheel in the focus") {
        for (int i = 0; i <= desk; ++i) // each item the wheel reaches is picked
            turnWheel(names);
    } else {
        // Any other leave value names a button, clicked by mouse so the focus leaves the name box
        // as it does for the operator.
        QTest::mouseClick(screen.get<QPushButton>(filter.leave), Qt::LeftButton);
    }
    QStringList shown = screen.columnTexts("产品名称");
    shown.sort();
    QCOMPARE(shown, filter.listed);
    QCOMPARE(sizeBox->currentText(), filter.size);
    QCOMPARE(sizeBox->count(), filter.sizes);
    QStringList printedNames;
    // Names from every print so far, or none when nothing was printed.
    for (const report::PageSet& pages : m_previews)
        for (const report::Page& page : pages.pages())
            printedNames << page.texts("Field25");
    printedNames.sort();
    QCOMPARE(printedNames, filter.printed);
    QVERIFY(m_prompter->messages.isEmpty());
}

QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
