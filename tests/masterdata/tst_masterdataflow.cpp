/*
 * Walks master-data and document windows as a user would. Each test runs on its own TestDatabase
 * and opens windows by name through a WindowRegistry. A ScriptedPrompter takes every message box,
 * hands back queued answers and passes each print preview to m_prints, so the tests can read both
 * dialogs and printed pages. init resets the global app::context and registers the windows before
 * each test; cleanup deletes the open windows before the prompter and the database. The checks
 * cover a first setup from an empty database, abandoning every change at once, refused writes that
 * must change nothing, and mouse-wheel picks on list boxes.
 */
#include "app/appcontext.h"
#include "app/db/statements/sql.h"
#include "app/grid/boundgrid.h"
#include "app/report/pageset.h"
#include "app/shell/recordwindow.h"
#include "app/shell/windowregistry.h"
#include "documents/windows/documentwindows.h"
#include "masterdata/windows/cataloguewindow.h"
#include "masterdata/windows/masterdatawindows.h"
#include "tests/support/gridtyping.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"
#include "tests/support/windowstate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using Steps = std::function<void(shell::RecordWindow*)>;
// Registers the step type with Qt's meta-type system, which QTest::addColumn and QFETCH need in
// order to carry it as test data.
Q_DECLARE_METATYPE(Steps)

namespace {

// Returns the edit box named Text_<index>, or null when the window has none; callers dereference
// the result directly.
QLineEdit* text(QWidget* window, int index) {
    return window->findChild<QLineEdit*>(QStringLiteral("Text_%1").arg(index));
}

// Types a size into the gg column of the window's TDBGrid1 lines grid at the given row.
void typeLine(shell::RecordWindow* window, int row, const QString& size) {
    typeIntoCell(window->findChild<grid::BoundGrid*>("TDBGrid1"), row, "gg", size);
}

} // namespace

// A new user sets up the stock room from an empty database and then receives goods.
class TestMasterDataFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init() {
        // A new database and prompter are made for each test, owned here and deleted in cleanup.
        m_database = new TestDatabase;
        m_prompter = new ScriptedPrompter;
        // Every preview is appended, so prints can be compared in the order their buttons were
        // clicked.
        m_prompter->onPreview = [this](const QString&, const report::PageSet& pages) { m_prints << pages; };
        // app::context() returns shared state, and resetting it keeps one test's operator, company
        // or rights from reaching the next.
        app::context() = {};
        app::context().operatorName = "admin";
        app::context().companyName = "木器厂";
        app::context().rightModify = app::context().rightDelete = true;
        documents::registerDocumentWindows(m_windows);
        masterdata::registerMasterDataWindows(m_windows);
    }
    void cleanup() {
        // The windows are deleted first, so none of them outlives the prompter and database that
        // are deleted after them.
        for (QWidget* window : m_windows.openWindows())
            delete window;
        delete m_prompter;
        delete m_database;
    }

    void newUserSetsUpAndReceives() {
        // A warehouse.
        auto* departments = open("sys_bmsz");
        // Only the name is typed and the code is left to the window; the tree lookup below expects
        // that code to be B0001.
        departments->pressAdd();
        text(departments, 1)->setText("成品仓库");
        departments->pressConfirm();
        // A storekeeper in it.
        auto* staff = open("sys_gzry");
        auto* tree = staff->findChild<QTreeWidget*>("TreeView1");
        // Tree labels read name|code, so exactly one match shows that the new department got
        // B0001.
        const auto nodes = tree->findItems("成品仓库|B0001", Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(nodes.size(), 1);
        // Clicking the department's node sets it for the staff member added next.
        emit tree->itemClicked(nodes.first(), 0);
        staff->findChild<QComboBox*>("Combo1")->setEditText("仓管员");
        staff->pressAdd();
        text(staff, 1)->setText("张三");
        text(staff, 3)->setText("Z0001");
        staff->pressConfirm();
        // A unit.
        auto* units = open("sys_JLDW");
        units->pressAdd();
        text(units, 1)->setText("pc");
        units->pressConfirm();
        // A product with two stock items.
        auto* products = open("yy_cpbj");
        products->pressAdd();
        text(products, 1)->setText("Table");
        auto* lines = products->findChild<grid::BoundGrid*>("TDBGrid1");
        // The unit column offers exactly the one unit just created.
        QCOMPARE(lines->columnChoices(3), QStringList{"pc"});
        typeIntoCell(lines, 0, "gg", "120*80");
        typeIntoCell(lines, 0, "dw", "pc");
        // The second line gets no unit, yet both lines are still stored.
        typeIntoCell(lines, 1, "gg", "90*60");
        products->pressConfirm();
        // No message at all means the confirm passed every check.
        QCOMPARE(m_prompter->messages.size(), 0);
        // Both lines carry the item's proposed code, P0001, and its name.
        QCOMPARE(db::query("SELECT COUNT(*) AS n FROM yy_bzdj_b WHERE cpbh = 'P0001' AND cpmc = 'Table'")
                     .value("n")
                     .toInt(),
                 2);

        // The receipt window offers them.
        QWidget* receipt = m_windows.open("CK_cprk_Djb");
        QVERIFY(receipt->findChild<QComboBox*>("Combo_1")->findText("成品仓库") >= 0);
        QVERIFY(receipt->findChild<QComboBox*>("Combo_2")->findText("张三") >= 0);
        receipt->findChild<QPushButton*>("Cmdadd")->click();
        // Typing the start of the name, "Tab", lists the matching stock items in TDBGrid2, and
        // these are the two lines of Table.
        typeIntoCell(receipt->findChild<grid::BoundGrid*>("TDBGrid1"), 0, "cpmc", "Tab");
        QCOMPARE(receipt->findChild<QTableView*>("TDBGrid2")->model()->rowCount(), 2);
        // The receipt is cancelled so that it stores nothing.
        receipt->findChild<QPushButton*>("Cmdcancel")->click();

        // Both catalogues print on the page frame.
        auto* materials = open("sYs_YlMC");
        materials->pressAdd();
        text(materials, 1)->setText("Board");
        typeIntoCell(materials->findChild<grid::BoundGrid*>("TDBGrid1"), 0, "gg", "2440*1220");
        materials->pressConfirm();
        // Each print reaches onPreview, so m_prints holds the products print first and the
        // materials print second.
        products->findChild<QPushButton*>("Cmdprint")->click();
        materials->findChild<QPushButton*>("Cmdprint")->click();
        QCOMPARE(m_prints.size(), 2);
        for (const report::PageSet& print : m_prints) {
            // Each check reads the texts of one named field on the first page, and the frame
            // fields must match in both catalogues.
            QCOMPARE(print.page(0).texts("L_cur_Page"), QStringList{"第 1 页"});
            QCOMPARE(print.page(0).texts("Label105"), QStringList{"共计："});
            QCOMPARE(print.page(0).texts("Field48"), QStringList{"1"});
            // The company name and the operator come from the context set in init.
            QCOMPARE(print.page(0).texts("l_gsmc"), QStringList{"木器厂"});
            QCOMPARE(print.page(0).texts("L_Zb"), QStringList{"admin"});
        }
        // Index 1 is the materials print, and its item is the Board just added.
        QCOMPARE(m_prints.at(1).page(0).texts("Field25"), QStringList{"Board"});

        // A registration change shows on the next print.
        auto* registration = open("Sys_YYsz");
        // Adds a registration record whose first box holds a new company name.
        registration->pressAdd();
        text(registration, 0)->setText("新木器厂");
        registration->pressConfirm();
        products->findChild<QPushButton*>("Cmdprint")->click();
        // The reprint shows the name from the new record instead of the one set in init.
        QCOMPARE(m_prints.last().page(0).texts("l_gsmc"), QStringList{"新木器厂"});
    }

    // Leaving the program cancels the change under way in every master-data window.
    void leavingCancelsEveryChange() {
        // Each window enters add mode, so six changes are under way at once.
        for (const char* name : {"yy_cpbj", "sYs_YlMC", "sys_bmsz", "sys_gzry", "sys_JLDW", "Sys_YYsz"})
            open(name)->pressAdd();
        QVERIFY(m_windows.abandonChanges());
        for (QWidget* window : m_windows.openWindows())
            QVERIFY(!static_cast<shell::RecordWindow*>(window)->isChanging());
        // Each table backs one of the windows above, in the same order; none of them holds a row,
        // so no add left anything stored.
        for (const char* table : {"yy_bzdj", "sys_ylmc_h", "sys_bmsz", "sys_gzry", "sys_jldw", "sys_gsmc"})
            QCOMPARE(db::query(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table)).value("n").toInt(),
                     0);
    }

    // A write the database refuses part-way through an action (a trigger, or the file turned read-only)
    // leaves what is stored and what the window shows and holds as they were before the press, the
    // failure said.
    void failedWriteLeavesDataAndWindowAsTheyWere_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Steps>("before");
        QTest::addColumn<QString>("refusal"); // when the trigger fires, or "read-only"
        QTest::addColumn<QString>("press");
        // typeName builds a step that fills edit box Text_<box>, and then builds a step that runs
        // two steps in order, so the rows below compose their before sequences.
        const auto typeName = [](int box, const QString& name) {
            return Steps([=](shell::RecordWindow* w) { text(w, box)->setText(name); });
        };
        const auto then = [](const Steps& first, const Steps& second) {
            return Steps([=](shell::RecordWindow* w) {
                first(w);
                second(w);
            });
        };
        const Steps add = [](shell::RecordWindow* w) { w->pressAdd(); };
        const Steps edit = [](shell::RecordWindow* w) { w->pressEdit(); };
        const Steps nothing = [](shell::RecordWindow*) {};
        // The parent is filled in, then the department is refused.
        QTest::newRow("department, a new one confirmed")
            << "sys_bmsz" << then(add, typeName(1, "三车间")) << "BEFORE INSERT ON sys_bmsz"
            << "CmdOK";
        QTest::newRow("department, deleted") << "sys_bmsz" << nothing << "BEFORE DELETE ON sys_bmsz"
                                             << "Cmddelete";
        QTest::newRow("staff, an edit confirmed on a read-only file")
            << "sys_gzry" << then(edit, typeName(1, "李四")) << "read-only"
            << "CmdOK";
        QTest::newRow("staff, deleted") << "sys_gzry" << nothing << "BEFORE DELETE ON sys_gzry"
                                        << "Cmddelete";
        QTest::newRow("unit, a new one confirmed")
            << "sys_JLDW" << then(add, typeName(1, "kg")) << "BEFORE INSERT ON sys_jldw"
            << "CmdOK";
        QTest::newRow("unit, deleted") << "sys_JLDW" << nothing << "BEFORE DELETE ON sys_jldw"
                                       << "Cmddelete";
        // The blank address, phone, fax and web address are filled in, then the row is refused.
        QTest::newRow("registration, a new one confirmed")
            << "Sys_YYsz" << then(add, typeName(0, "分厂")) << "BEFORE INSERT ON sys_gsmc"
            << "CmdOK";
        // The line typed is written, then the item is refused.
        QTest::newRow("products, a new item with a line confirmed")
            << "yy_cpbj"
            << then(then(add, typeName(1, "Bench")), [](shell::RecordWindow* w) { typeLine(w, 0, "3*3"); })
            << "BEFORE INSERT ON yy_bzdj"
            << "CmdOK";
        // The new item is recorded as open, then its copied lines are refused.
        QTest::newRow("raw materials, copied") << "sYs_YlMC" << nothing << "BEFORE INSERT ON sys_ylmc_b"
                                               << "CMd_LC";
        // The item is renamed, then its lines refuse the new name.
        QTest::newRow("products, an edit confirmed")
            << "yy_cpbj" << then(edit, typeName(1, "Desk")) << "BEFORE UPDATE ON yy_bzdj_b"
            << "CmdOK";
        // The lines are deleted, then the item is refused.
        QTest::newRow("products, deleted") << "yy_cpbj" << nothing << "BEFORE DELETE ON yy_bzdj"
                                           << "Cmddelete";
        // The first line typed is written; the cancel that would delete it fails, and the clerk stays.
        QTest::newRow("products, a new item with lines cancelled") << "yy_cpbj"
                                                                   << then(add,
                                                                           [](shell::RecordWindow* w) {
                                                                               // Two lines are typed so that the cancel has written
                                                                               // lines to delete.
                                                                               typeLine(w, 0, "1*1");
                                                                               typeLine(w, 1, "2*2");
                                                                           })
                                                                   << "BEFORE DELETE ON yy_bzdj_b"
                                                                   << "Cmdcancel";
    }
    void failedWriteLeavesDataAndWindowAsTheyWere() {
        QFETCH(QString, window);
        QFETCH(Steps, before);
        QFETCH(QString, refusal);
        QFETCH(QString, press);
        // Rows go into every table before the window opens, so each window starts with data to
        // show and its edits and deletes have something to act on.
        db::exec("INSERT INTO sys_bmsz (bmbh, bmmc, sjbm) VALUES ('B0001', '成品仓库', '无'), "
                 "('B0002', '一车间', '成品仓库')");
        db::exec(
            "INSERT INTO sys_gzry (bmmc, name, zhwu, zgbh, bmbh) VALUES ('一车间', '张三', '组长', 'Z0001', "
            "'B0002')");
        db::exec("INSERT INTO sys_jldw (jlbh, jldw) VALUES ('J0001', '张'), ('J0002', '把')");
        db::exec("INSERT INTO sys_gsmc (yymc, yydz) VALUES ('木器厂', '城南')");
        db::exec("INSERT INTO yy_bzdj (cpbh, cplb, cpmc) VALUES ('P0001', '桌类', 'Table')");
        db::exec("INSERT INTO yy_bzdj_b (cpbh, cplb, cpmc, gg) VALUES ('P0001', '桌类', 'Table', '120*80'), "
                 "('P0001', '桌类', 'Table', '90*60')");
        db::exec("INSERT INTO sys_ylmc_h (cpbh, cplb, cpmc) VALUES ('Y0001', '板材', 'Board')");
        db::exec(
            "INSERT INTO sys_ylmc_b (cpbh, cplb, cpmc, gg) VALUES ('Y0001', '板材', 'Board', '2440*1220')");
        // The buffer from qPrintable lives until the end of the full expression, which is long
        // enough for open to use the name.
        shell::RecordWindow* w = open(qPrintable(window));
        before(w);
        // Both snapshots are taken after the before steps and before the refusal is set up. They
        // therefore include any writes those steps made, and the refusal can only hit the pressed
        // button.
        const QStringList shown = windowState(w);
        const QStringList stored = everythingStored();
        // "read-only" turns on SQLite's query_only, which fails every write. Any other value is
        // the timing clause of a temporary trigger that aborts its statement with an error.
        if (refusal == "read-only")
            db::exec("PRAGMA query_only = ON");
        else
            db::exec(
                QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, '磁盘已满'); END")
                    .arg(refusal));
        m_prompter->answers
            << ui::Answer::Yes; // to the delete's question; the failed cancel's is answered No
        w->button(press)->click();
        // Query-only mode is switched off in every case; when a trigger was used it was never on.
        db::exec("PRAGMA query_only = OFF");
        QVERIFY(!m_prompter->messages.isEmpty());
        // A failed cancel is followed by one more message, so its failure is second to last; in
        // every other case the failure is the last message.
        const ui::Message failure = m_prompter->messages.at(
            press == "Cmdcancel" ? m_prompter->messages.size() - 2 : m_prompter->messages.size() - 1);
        // The failure box shows no icon.
        QCOMPARE(failure.icon, ui::Icon::None);
        // Both what the window shows and what is stored must match the snapshots exactly.
        QCOMPARE(windowState(w), shown);
        QCOMPARE(everythingStored(), stored);
    }

    // A turn of the mouse wheel over a list box without the focus picks nothing: the box, the window and
    // what is stored stay as they were. Given the focus, the same turn picks.
    void wheelOverAListWithoutTheFocusPicksNothing_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("adding"); // the box is used while adding a record
        QTest::newRow("document type") << "CK_cprk_Djb"
                                       << "Combo_0" << true;
        QTest::newRow("document warehouse, which relabels the lines") << "CK_cprk_Djb"
                                                                      << "Combo_1" << true;
        QTest::newRow("document storekeeper") << "CK_cprk_Djb"
                                              << "Combo_2" << true;
        QTest::newRow("catalogue class") << "yy_cpbj"
                                         << "Combo_0" << true;
        QTest::newRow("preset parent department") << "sys_bmsz"
                                                  << "Combo1" << false;
        QTest::newRow("preset post") << "sys_gzry"
                                     << "Combo1" << false;
    }
    void wheelOverAListWithoutTheFocusPicksNothing() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(bool, adding);
        // Two rows in each table give each list at least two entries.
        db::exec("INSERT INTO sys_bmsz (bmbh, bmmc, sjbm) VALUES ('B0001', '成品仓库', '无'), "
                 "('B0002', '二号仓库', '无')");
        db::exec("INSERT INTO sys_gzry (bmmc, name, zhwu, zgbh, bmbh) VALUES ('成品仓库', '张三', '仓管员', "
                 "'Z0001', 'B0001'), ('成品仓库', '李四', '组长', 'Z0002', 'B0001')");
        db::exec("INSERT INTO yy_bzdj (cpbh, cplb, cpmc) VALUES ('P0001', '桌类', 'Table'), "
                 "('P0002', '椅类', 'Chair')");
        db::exec("INSERT INTO yy_bzdj_b (cpbh, cplb, cpmc, gg) VALUES ('P0001', '桌类', 'Table', '1*1')");
        shell::RecordWindow* w = open(qPrintable(window));
        // The window must be shown and active before focus changes and wheel events can reach its
        // widgets.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        if (adding)
            w->pressAdd();
        auto* list = w->findChild<QComboBox*>(box);
        QVERIFY(list && list->isEnabled() && list->count() > 1);
        // Index 0 leaves a later item for the wheel to move to.
        list->setCurrentIndex(0); // the wheel has an item after it to reach
        // Focus moves to a button so that the list has none; while adding, Cancel takes the focus
        // instead.
        w->button("Cmdreturn")->setFocus();
        if (adding)
            w->button("Cmdcancel")->setFocus();
        const QStringList shown = windowState(w);
        const QStringList stored = everythingStored();
        turnWheel(list);
        QCOMPARE(windowState(w), shown);
        QCOMPARE(everythingStored(), stored);
        // The turn must not have given the list the focus either.
        QVERIFY(!list->hasFocus());
        list->setFocus();
        const QString before = list->currentText();
        turnWheel(list);
        // With the focus, the same turn changes the pick, which shows the first turn was ignored
        // only for want of focus.
        QVERIFY(list->currentText() != before);
    }

private:
    shell::RecordWindow* open(const char* name) {
        // qobject_cast yields null for a window that is not a RecordWindow.
        auto* window = qobject_cast<shell::RecordWindow*>(m_windows.open(name));
        // qFatal ends the whole run, since no test here can go on without its window.
        if (!window)
            qFatal("no record window %s", name);
        return window;
    }

    TestDatabase* m_database = nullptr;
    ScriptedPrompter* m_prompter = nullptr;
    shell::WindowRegistry m_windows;
    // Page sets from print previews, kept in the order they arrived.
    QList<report::PageSet> m_prints;
};

QTEST_MAIN(TestMasterDataFlow)
#include "tst_masterdataflow.moc"
