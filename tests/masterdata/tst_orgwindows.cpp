/*
 * Exercises the department and staff windows and the organisation trees they show. Each test runs
 * on a new MasterDataFixture seeded with six departments and five staff rows. Trees are compared
 * as indented text lines or walked node by node. Windows are driven through press methods, node
 * clicks and typed box text, while the fixture's prompter records each message. The tests cover
 * tree building, adding under a preset parent or department, the order of input checks and their
 * messages, finding rows from nodes, deletes, Enter and arrow-key focus order, and a random run of
 * presses whose stored rows must all pass the checks.
 */
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/shell/recordwindow.h"
#include "masterdata/orgchart.h"
#include "masterdata/windows/departmentwindow.h"
#include "masterdata/windows/orgtree.h"
#include "masterdata/windows/staffwindow.h"
#include "tests/masterdata/masterdatafixture.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/randomwalk.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using masterdata::DepartmentWindow;
using masterdata::StaffWindow;
using masterdata::TreeNode;

namespace {

// A failure's description is shown with OK only, no icon and the application's title.
bool isFailureBox(const ui::Message& message) {
    // All three must hold; a checking message instead carries the Exclamation icon and a title of
    // its own.
    return message.icon == ui::Icon::None && message.buttons == ui::Buttons::Ok &&
           message.title == QCoreApplication::applicationName();
}

// Two top-level departments, two sub-departments, an orphan whose parent is gone and a third level;
// staff under a top-level department, under a sub-department (twice the same), and under the orphan.
void seedOrganisation() {
    // The table is cleared first so that sys_bmsz holds exactly these six rows, B0001 to B0006.
    db::exec("DELETE FROM sys_bmsz");
    // B0005's parent names no department and B0006 sits a third level down, so neither appears in
    // the trees.
    db::exec("INSERT INTO sys_bmsz (bmbh, bmmc, sjbm) VALUES ('B0001', '成品仓库', '无'), "
             "('B0002', '原料仓库', '无'), ('B0003', '一车间', '成品仓库'), ('B0004', '二车间', '成品仓库'), "
             "('B0005', '孤儿', '已撤销'), ('B0006', '三级', '一车间')");
    // The two 赵六 rows share a name and a code and differ only in post, and one of those posts is
    // NULL.
    db::exec(
        "INSERT INTO sys_gzry (bmmc, name, zhwu, zgbh, bmbh) VALUES "
        "('成品仓库', '张三', '仓管员', 'Z0001', 'B0001'), ('一车间', '李四', '组长', 'Z0002', 'B0003'), "
        "('孤儿', '王五', '工人', 'Z0003', 'B0005'), ('一车间', '赵六', NULL, 'Z0004', 'B0003'), "
        "('一车间', '赵六', '工人', 'Z0004', 'B0003')");
}

// The tree as "depth label [tag]" lines, depth-first.
QStringList flatten(const TreeNode& node, int depth = 0) {
    // Depth becomes leading spaces and the picture number follows the tag, so a node at depth 1
    // gives " 成品仓库|B0001 [sjbm] 3".
    QStringList lines{
        QStringLiteral("%1%2 [%3] %4").arg(QString(depth, u' '), node.label, node.tag).arg(node.picture)};
    for (const TreeNode& child : node.children)
        lines << flatten(child, depth + 1);
    return lines;
}

QTreeWidgetItem* nodeLabelled(QTreeWidget* tree, const QString& label) {
    // Searches every level and returns the first match, or null when there is none.
    const QList<QTreeWidgetItem*> found = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestOrgWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init() {
        m_f = new MasterDataFixture;
        seedOrganisation();
    }
    void cleanup() { delete m_f; }

    void treesFromOneFixture() {
        // Top-level departments carry the tag sjbm with picture 3, and sub-departments carry bmmc
        // with picture 2. Staff under a sub-department are tagged name, and staff directly under a
        // top-level department c_namef, both with picture 4. B0005, B0006 and 王五 under the orphan
        // are all absent.
        QCOMPARE(flatten(masterdata::departmentTree()),
                 (QStringList{"部门结构 [ROOT] 1", " 成品仓库|B0001 [sjbm] 3", "  一车间|B0003 [bmmc] 2",
                              "  二车间|B0004 [bmmc] 2", " 原料仓库|B0002 [sjbm] 3"}));
        // Sub-departments before a department's own staff; one leaf for a repeated name and code.
        QCOMPARE(flatten(masterdata::staffTree()),
                 (QStringList{"部门图示 [ROOT] 1", " 成品仓库|B0001 [bmmc] 3", "  一车间|B0003 [bmmc] 2",
                              "   李四|Z0002 [name] 4", "   赵六|Z0004 [name] 4", "  二车间|B0004 [bmmc] 2",
                              "  张三|Z0001 [c_namef] 4", " 原料仓库|B0002 [bmmc] 3"}));
    }

    // A tree filled again shows the same pictures, not new ones: Qt caches the greyed copy of each
    // picture it draws, and new pictures at every fill would fill that cache over a day's session.
    void treeFilledAgainKeepsItsPictures() {
        QTreeWidget first;
        QTreeWidget again;
        // Two separate widgets are filled from two separate calls to staffTree.
        masterdata::showTree(&first, masterdata::staffTree());
        masterdata::showTree(&again, masterdata::staffTree());
        // A breadth-first walk of both trees side by side: children are appended while the loop
        // runs, at matching indexes in both lists.
        QList<QTreeWidgetItem*> items{first.topLevelItem(0)};
        QList<QTreeWidgetItem*> itemsAgain{again.topLevelItem(0)};
        for (int i = 0; i < items.size(); ++i) {
            QVERIFY(!items.at(i)->icon(0).isNull());
            // Equal cache keys mean both fills used the same icon.
            QCOMPARE(itemsAgain.at(i)->icon(0).cacheKey(), items.at(i)->icon(0).cacheKey());
            for (int child = 0; child < items.at(i)->childCount(); ++child) {
                items << items.at(i)->child(child);
                itemsAgain << itemsAgain.at(i)->child(child);
            }
        }
        // All eight nodes of the staff tree were visited.
        QCOMPARE(items.size(), 8);
    }

    void departmentAddUnderThePresetParent() {
        auto* w = qobject_cast<DepartmentWindow*>(m_f->open("sys_bmsz"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "部门名称设置");
        auto* preset = w->findChild<QComboBox*>("Combo1");
        // The preset lists the two top-level departments.
        QCOMPARE(preset->count(), 2);
        preset->setCurrentIndex(0);
        QCOMPARE(preset->currentText(), "成品仓库|B0001");
        w->pressAdd();
        QVERIFY(!w->findChild<QTreeWidget*>("TreeView1")->isEnabled()); // the change mode is modal
        // The proposed code follows B0006, the highest code in use.
        QCOMPARE(m_f->codeBox()->text(), "B0007");
        // The parent box takes the part of the preset before the |.
        QCOMPARE(m_f->parentBox()->text(), "成品仓库");
        QVERIFY(!m_f->parentBox()->isEnabled());
        m_f->nameBox()->setText("三车间");
        w->pressConfirm();
        QVERIFY(!w->isChanging());
        QCOMPARE(MasterDataFixture::value("SELECT sjbm FROM sys_bmsz WHERE bmbh = 'B0007'"), "成品仓库");
        QVERIFY(nodeLabelled(w->findChild<QTreeWidget*>("TreeView1"), "三车间|B0007"));
        QCOMPARE(m_f->codeBox()->text(), "B0001"); // the list is read again from its first row
        // Without a preset the new department is a top-level one.
        preset->setEditText(QString());
        // With the preset emptied, the add gives the new department the parent 无.
        w->pressAdd();
        m_f->nameBox()->setText("五号仓库");
        w->pressConfirm();
        QCOMPARE(MasterDataFixture::value("SELECT sjbm FROM sys_bmsz WHERE bmmc = '五号仓库'"), "无");
        // The new top-level department joins the preset list.
        QCOMPARE(preset->count(), 3);
    }

    void departmentChecksInTheirOrder_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The rows show the order of the checks: code present, then code length, then name. A bad
        // length is reported even when the name is also missing.
        QTest::newRow("no code") << ""
                                 << ""
                                 << "部门编号不能为空";
        QTest::newRow("four characters") << "B001"
                                         << ""
                                         << "部门编号约定5位";
        QTest::newRow("six characters") << "B10000"
                                        << "X"
                                        << "部门编号约定5位";
        // Five Chinese characters count as five, so the length check passes and the name check
        // reports instead.
        QTest::newRow("no name") << "仓库一二三"
                                 << ""
                                 << "部门名称不能为空.";
        // Blanks are not trimmed before checking, so five spaces pass as a code and one space
        // passes as a name.
        QTest::newRow("blanks pass") << "     "
                                     << " "
                                     << "";
    }
    void departmentChecksInTheirOrder() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        auto* w = qobject_cast<DepartmentWindow*>(m_f->open("sys_bmsz"));
        w->pressAdd();
        m_f->codeBox()->setText(code);
        m_f->nameBox()->setText(name);
        w->pressConfirm();
        if (message.isEmpty()) {
            QVERIFY(!w->isChanging());
            // Seven rows means the new row joined the six seeded ones.
            QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_bmsz"), 7);
            return;
        }
        QCOMPARE(m_f->prompter.last().text, message);
        QCOMPARE(m_f->prompter.last().title, "系统提示");
        QCOMPARE(m_f->prompter.last().icon, ui::Icon::Exclamation);
        // A refused confirm keeps the window in its change mode and writes nothing.
        QVERIFY(w->isChanging());
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_bmsz"), 6);
    }

    void presetTooShortForItsSuffix() {
        auto* w = qobject_cast<DepartmentWindow*>(m_f->open("sys_bmsz"));
        // The preset has no | with a code after it.
        w->findChild<QComboBox*>("Combo1")->setEditText("abc");
        w->pressAdd();
        // The add still starts, after a failure box that names the expected name|code form.
        QVERIFY(w->isChanging());
        QVERIFY(m_f->prompter.last().text.contains("部门名称|部门编号"));
        QVERIFY(isFailureBox(m_f->prompter.last()));
        QCOMPARE(m_f->codeBox()->text(), "B0007");
        m_f->nameBox()->setText("新部门");
        w->pressConfirm();
        // With the preset unusable, the parent falls back to 无.
        QCOMPARE(MasterDataFixture::value("SELECT sjbm FROM sys_bmsz WHERE bmbh = 'B0007'"), "无");
    }

    void departmentNodeFindsItsRow() {
        auto* w = qobject_cast<DepartmentWindow*>(m_f->open("sys_bmsz"));
        auto* tree = w->findChild<QTreeWidget*>("TreeView1");
        // A department node moves the current row to that department.
        w->nodeClicked(nodeLabelled(tree, "二车间|B0004"));
        QCOMPARE(m_f->nameBox()->text(), "二车间");
        w->nodeClicked(nodeLabelled(tree, "部门结构"));
        QVERIFY(m_f->prompter.messages.isEmpty()); // the root does nothing while a row is current
        // The row is deleted behind the window and the records are read again, but the tree still
        // holds its node.
        db::exec("DELETE FROM sys_bmsz WHERE bmbh = 'B0002'");
        w->records()->refresh();
        w->nodeClicked(nodeLabelled(tree, "原料仓库|B0002"));
        // A node whose row is gone gives this message and leaves no current row.
        QCOMPARE(m_f->prompter.last().text, "没有查询到相应的记录。");
        QCOMPARE(m_f->prompter.last().icon, ui::Icon::Exclamation);
        QVERIFY(!w->records()->hasCurrent());
        w->nodeClicked(nodeLabelled(tree, "部门结构"));
        // With no current row, the root click now gives a message of its own, which is the second
        // message.
        QCOMPARE(m_f->prompter.messages.size(), 2);
        // Nothing current: edit and delete do nothing.
        w->pressEdit();
        w->pressDelete();
        QVERIFY(!w->isChanging());
        // Five rows are left, the seeded six less B0002, so edit and delete changed nothing.
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_bmsz"), 5);
    }

    void departmentDeleteAsksNothing() {
        auto* w = qobject_cast<DepartmentWindow*>(m_f->open("sys_bmsz"));
        // The department B0001 goes without any question being asked.
        w->pressDelete();
        QVERIFY(m_f->prompter.messages.isEmpty());
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_bmsz WHERE bmbh = 'B0001'"), 0);
        QCOMPARE(m_f->codeBox()->text(), "B0006"); // the last row shows
        // The tree is rebuilt without the deleted department.
        QVERIFY(!nodeLabelled(w->findChild<QTreeWidget*>("TreeView1"), "成品仓库|B0001"));
    }

    void staffNodesPresetAndFind() {
        auto* w = qobject_cast<StaffWindow*>(m_f->open("sys_gzry"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "系统操作员设置");
        QCOMPARE(m_f->button("Cmdadd")->text(), "添加");
        auto* tree = w->findChild<QTreeWidget*>("TreeView1");
        QVERIFY(!tree->topLevelItem(0)->isExpanded()); // built folded
        // A department node puts its label into Text1 and moves to the first staff member in it,
        // 李四.
        w->nodeClicked(nodeLabelled(tree, "一车间|B0003"));
        QCOMPARE(w->findChild<QLineEdit*>("Text1")->text(), "一车间|B0003");
        QCOMPARE(m_f->nameBox()->text(), "李四");
        w->nodeClicked(nodeLabelled(tree, "张三|Z0001"));
        QCOMPARE(m_f->nameBox()->text(), "张三");
        // The preset post is picked before adding.
        w->findChild<QComboBox*>("Combo1")->setEditText("仓管员");
        w->nodeClicked(nodeLabelled(tree, "二车间|B0004"));
        QVERIFY(!w->records()->hasCurrent()); // nobody there: no message, no current row
        QVERIFY(m_f->prompter.messages.isEmpty());
        w->pressAdd();
        QVERIFY(!tree->isEnabled());
        // The department box takes the part of the clicked node's label before the |, and the post
        // box takes the preset post.
        QCOMPARE(m_f->departmentBox()->text(), "二车间");
        QCOMPARE(m_f->postBox()->text(), "仓管员");
        m_f->nameBox()->setText("孙七");
        // The spaces around the code are kept. The length check trims them, so Z0009 passes.
        m_f->staffCodeBox()->setText(" Z0009 ");
        w->pressConfirm();
        QVERIFY(!w->isChanging());
        const db::RecordSet row = db::query("SELECT bmmc, bmbh, zgbh FROM sys_gzry WHERE name = '孙七'");
        QCOMPARE(row.text("bmmc"), "二车间");
        // bmbh comes from the code of the clicked node, B0004.
        QCOMPARE(row.text("bmbh"), "B0004");
        QCOMPARE(row.text("zgbh"), " Z0009 "); // stored as typed
        QVERIFY(nodeLabelled(tree, "孙七| Z0009 "));
    }

    void staffChecksInTheirOrder_data() {
        QTest::addColumn<QStringList>("boxes"); // department, name, post, staff code
        QTest::addColumn<QString>("message");
        // Checks run department, name, post, then code, and each row fills one more box than the
        // row before.
        QTest::newRow("no department") << QStringList{"", "", "", ""} << "部门不能为空";
        QTest::newRow("no name") << QStringList{"一车间", "", "", ""} << "姓名不能为空";
        QTest::newRow("no post") << QStringList{"一车间", "A", "", ""} << "职务不能为空";
        // " Z01 " has five characters only with its spaces; trimmed, it has three and is refused.
        QTest::newRow("short code") << QStringList{"一车间", "A", "B", " Z01 "} << "编号必须是5位,请核对.";
        // A single space counts as filled for the department, the name and the post.
        QTest::newRow("blanks pass") << QStringList{" ", " ", " ", "Z0010"} << "";
    }
    void staffChecksInTheirOrder() {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        auto* w = qobject_cast<StaffWindow*>(m_f->open("sys_gzry"));
        w->pressAdd();
        const QList<QLineEdit*> inputs{m_f->departmentBox(), m_f->nameBox(), m_f->postBox(),
                                       m_f->staffCodeBox()};
        for (int i = 0; i < inputs.size(); ++i)
            inputs.at(i)->setText(boxes.at(i));
        w->pressConfirm();
        QCOMPARE(w->isChanging(), !message.isEmpty());
        // There are five seeded staff rows, and a passing confirm adds the sixth.
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_gzry"), message.isEmpty() ? 6 : 5);
        if (!message.isEmpty()) {
            QCOMPARE(m_f->prompter.last().text, message);
            QCOMPARE(m_f->prompter.last().icon, ui::Icon::Exclamation);
        }
    }

    void staffEditKeepsTheDepartmentCode() {
        auto* w = qobject_cast<StaffWindow*>(m_f->open("sys_gzry"));
        // Edits the current row, 张三 in B0001.
        w->pressEdit();
        m_f->departmentBox()->setText("原料仓库");
        w->pressConfirm();
        // The department code stays B0001 even though the department name now reads 原料仓库.
        QCOMPARE(MasterDataFixture::value("SELECT bmbh FROM sys_gzry WHERE name = '张三'"), "B0001");
        // A delete leaves the preset post empty and shows the last row.
        w->findChild<QComboBox*>("Combo1")->setEditText("工人");
        // The delete asks no question.
        w->pressDelete();
        QVERIFY(m_f->prompter.messages.isEmpty());
        QCOMPARE(w->findChild<QComboBox*>("Combo1")->currentText(), QString());
        QCOMPARE(m_f->nameBox()->text(), "赵六");
    }

    void staffPresetTooShort() {
        auto* w = qobject_cast<StaffWindow*>(m_f->open("sys_gzry"));
        // The department text has no | with a code after it.
        w->findChild<QLineEdit*>("Text1")->setText("车间");
        w->pressAdd();
        QVERIFY(w->isChanging());
        QVERIFY(m_f->prompter.last().text.contains("部门名称|部门编号"));
        QVERIFY(isFailureBox(m_f->prompter.last()));
        // The add starts after a failure box, with the whole text as the department.
        QCOMPARE(m_f->departmentBox()->text(), "车间");
        w->pressCancel();
        // Cancelling leaves only the five seeded rows.
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_gzry"), 5);
    }

    void enterFollowsTheTabOrder() {
        QWidget* w = m_f->open("sys_bmsz");
        // The window must be active for the focus checks to work.
        w->activateWindow();
        // The parent box takes the keys too while it is open to the focus, but never typing.
        QVERIFY(m_f->parentBox()->isReadOnly());
        m_f->parentBox()->setFocus();
        // Up moves back one box, to the name.
        QTest::keyClick(m_f->parentBox(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), m_f->nameBox());
        m_f->parentBox()->setFocus();
        // Return from the parent box moves on to Cmdreturn.
        QTest::keyClick(m_f->parentBox(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m_f->button("Cmdreturn"));
        m_f->click("Cmdadd");
        m_f->nameBox()->setFocus();
        QTest::keyClick(m_f->nameBox(), Qt::Key_Return);
        // Past the disabled parent box and the disabled return button.
        QCOMPARE(QApplication::focusWidget(), m_f->button("Cmdcancel"));

        w = m_f->open("sys_gzry");
        w->activateWindow();
        m_f->postBox()->setFocus();
        QTest::keyClick(m_f->postBox(), Qt::Key_Return);
        // Return from the post box goes to the cmdmd button.
        QCOMPARE(QApplication::focusWidget(), m_f->button("cmdmd"));
        m_f->staffCodeBox()->setFocus();
        QTest::keyClick(m_f->staffCodeBox(), Qt::Key_Return);
        // Return from the staff code wraps round to the department box.
        QCOMPARE(QApplication::focusWidget(), m_f->departmentBox());
        // Up and Down follow the boxes' numbers: the staff code is the last.
        QTest::keyClick(m_f->departmentBox(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), m_f->staffCodeBox());
    }

    // Any sequence of presses and clicks stores only departments and staff that passed their checks,
    // and leaves nothing pending in the browse mode.
    void randomPressesStoreOnlyCheckedRows_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("departments") << "sys_bmsz";
        QTest::newRow("staff") << "sys_gzry";
    }
    void randomPressesStoreOnlyCheckedRows() {
        QFETCH(QString, window);
        const bool staff = window == "sys_gzry";
        auto* w = qobject_cast<shell::RecordWindow*>(m_f->open(window));
        auto* tree = w->findChild<QTreeWidget*>("TreeView1");
        auto* presetPost = w->findChild<QComboBox*>("Combo1");
        // The values are chosen to reach each check: empty, blank, five-character codes, a
        // department name, a name|code preset and a single letter.
        const QStringList values{"", " ", "B0009", "Z0011", "车间", "成品仓库|B0001", "X"};
        // Departments take only the code and the name, because the parent box is never typed into.
        const QList<QLineEdit*> inputs = staff ? QList<QLineEdit*>{m_f->departmentBox(), m_f->nameBox(),
                                                                   m_f->postBox(), m_f->staffCodeBox()}
                                               : QList<QLineEdit*>{m_f->codeBox(), m_f->nameBox()};
        RandomWalk walk(w, {"Cmdadd", "Cmdedit", "Cmdcancel", "Cmddelete", "cmdnext", "cmdxq"}, 2207);
        int written = 0;
        walk.add(
            [&](QRandomGenerator&) {
                // A confirm counts as a write only when it ends a change, meaning the window was
                // changing before the press and is browsing after it.
                const bool changing = w->isChanging();
                walk.press("CmdOK");
                written += changing && !w->isChanging();
            },
            2);
        walk.add([&](QRandomGenerator& random) { // a node of the tree, as the operator can click it
            QList<QTreeWidgetItem*> nodes = tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
            // emit reaches the slot even on a disabled tree, so the click is skipped while the
            // tree is disabled, just as an operator could not click it then.
            if (tree->isEnabled() && !nodes.isEmpty())
                emit tree->itemClicked(nodes.at(random.bounded(int(nodes.size()))), 0);
        });
        walk.add([&](QRandomGenerator& random) {
            presetPost->setEditText(values.at(random.bounded(int(values.size()))));
        });
        walk.add(
            [&](QRandomGenerator& random) { // what the operator can type: locked boxes take nothing
                QLineEdit* box = inputs.at(random.bounded(int(inputs.size())));
                // A digit from 0 to 2 is appended. "B0009" therefore becomes six characters, such
                // as "B00091", and fails the length check, while "" gives a one-character value
                // such as "1".
                if (!box->isReadOnly() && box->isEnabled())
                    box->setText(values.at(random.bounded(int(values.size()))) +
                                 QString::number(random.bounded(3)));
            },
            3);
        walk.walk(200, [&](int) {
            // Checks are made only in browse mode, since a window in mid-change may hold edits not
            // yet saved.
            if (w->isChanging())
                return;
            // Nothing may be pending once a change has ended or been cancelled.
            QVERIFY(!w->records()->hasPendingChanges());
            const QString table = staff ? "sys_gzry" : "sys_bmsz";
            // The window's record count must match the table.
            QCOMPARE(w->records()->recordCount(), MasterDataFixture::count("SELECT * FROM " + table));
            if (staff) {
                // id > 5 leaves out the five seeded rows, one of which has a NULL post that would
                // fail the post check.
                QCOMPARE(MasterDataFixture::count(
                             "SELECT * FROM sys_gzry WHERE id > 5 AND (IFNULL(bmmc, '') = '' OR "
                             "IFNULL(name, '') = '' OR IFNULL(zhwu, '') = '' OR LENGTH(TRIM(zgbh)) <> 5)"),
                         0);
            } else {
                // Every stored department must have a five-character code, a name and a parent.
                QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_bmsz WHERE LENGTH(bmbh) <> 5 OR "
                                                  "IFNULL(bmmc, '') = '' OR IFNULL(sjbm, '') = ''"),
                         0);
            }
        });
        // At least one confirm must have written a row, or the run proved nothing.
        QVERIFY(written > 0);
    }

private:
    MasterDataFixture* m_f = nullptr;
};

QTEST_MAIN(TestOrgWindows)
#include "tst_orgwindows.moc"
