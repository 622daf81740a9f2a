/*
 * Tests the operators administration window and the rules behind it against a fresh test database
 * for each test. Each test seeds hn_pass rows with addOperator, opens the window, presses its
 * buttons by object name, and answers prompts through a scripted prompter. Results are checked
 * three ways: the rows read back by storedOperators, the texts the prompter was given, and whether
 * login::checkLogin lets the operator in with the expected rights. init builds the prompter and
 * database before every test, and cleanup deletes the window before it releases them. The _data
 * functions feed rows of names, presses and expected refusals or messages to the test of the same
 * name.
 */
#include "admin/operators.h"
#include "admin/windows/adminwindows.h"
#include "admin/windows/operatorswindow.h"
#include "app/appcontext.h"
#include "app/bands/activebar.h"
#include "app/bands/tool.h"
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/shell/mainwindow.h"
#include "app/shell/placement.h"
#include "app/shell/windowregistry.h"
#include "app/ui/twips.h"
#include "login/logincheck.h"
#include "login/windows/toolrights.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/randomwalk.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"
#include "tests/support/windowstate.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The texts the window is expected to show through the prompter; they are compared whole,
// full-width punctuation included, so any change in wording must be made here too.
const QString lockOut = QStringLiteral("至少要有一个操作员拥有“系统权限分配”权限，不能这样修改或删除！");
const QString emptyName = QStringLiteral("用户名不能为空！");
const QString blanksAround = QStringLiteral("用户名前后不能有空格！");
const QString duplicate = QStringLiteral("此用户名已经存在，请换一个用户名！");
const QString lastOperator = QStringLiteral("不能删除最后一个操作员！");

// Reads every operator as "name|pass" in id order, which is insertion order, and writes ∅ for a
// Null password so that Null and an empty string compare differently; the seeded admin gives
// "admin|admin". Tests take it before and after an action to show that a refused action wrote
// nothing.
QStringList storedOperators() {
    const db::RecordSet set = db::query("SELECT name, pass FROM hn_pass ORDER BY id");
    QStringList result;
    for (int i = 0; i < set.recordCount(); ++i) {
        const QVariant pass = set.valueAt(i, "pass");
        result << set.valueAt(i, "name").toString() + '|' +
                      (pass.isNull() ? QStringLiteral("∅") : pass.toString());
    }
    return result;
}

// Returns the rights from 1 to 29 that are granted, in ascending order, so the result compares
// directly with a Confirm's rights list such as {1, 13, 25, 27, 29}.
QList<int> granted(const login::Rights& rights) {
    QList<int> result;
    for (int i = 1; i <= 29; ++i)
        if (rights.granted(i))
            result << i;
    return result;
}

// Inserts the operator with password 'pw', then sets column tN to the text 'True' for each N in
// rights. The column name is built from the number, so each entry must name an existing column; an
// empty list leaves every right as the insert left it.
void addOperator(const QString& name, const QList<int>& rights) {
    db::exec("INSERT INTO hn_pass (name, pass) VALUES (?, 'pw')", {name});
    // Read straight after the insert, before any update, so it is the id of the new row.
    const qint64 id = db::lastInsertId();
    for (int right : rights)
        db::exec(QStringLiteral("UPDATE hn_pass SET t%1 = 'True' WHERE id = ?").arg(right), {id});
}

// A confirm of a new operator or of an edit of admin, and what it is told.
struct Confirm {
    bool editAdmin = false; // else a new operator
    QString name = {};
    QString password = {};
    QList<int> rights = {}; // ticked before the press
    QString message = {};   // empty when accepted
    // Only compared when message is non-empty; accepted confirms leave it at None.
    ui::Icon icon = ui::Icon::None;
};

// Looked up by the exact name 'admin' each time a check runs, so it sees the row as it stands
// after the test row's operators were added.
qint64 adminId() {
    return db::query("SELECT id FROM hn_pass WHERE name = 'admin'").value("id").toLongLong();
}

} // namespace

// These declarations let Confirm, Check and OperatorRefusal travel through QTest data columns.
// Check wraps the rule call in a function so that it runs in the test body, after the operators
// are stored, and not while the row is being built.
Q_DECLARE_METATYPE(Confirm)
using Check = std::function<admin::OperatorRefusal()>;
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(admin::OperatorRefusal)

class TestOperators : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init();
    void cleanup();
    void showsItsLabelsFramesAndBoxes();
    void listsByNameAndAddStaysAtTheEnd();
    void refusalsWithoutAWindow_data();
    void refusalsWithoutAWindow();
    void confirms_data();
    void confirms();
    void rightsRightMayMoveToAnother();
    void deletes();
    void changingDisablesNavigation();
    void writeFailureIsShown_data();
    void writeFailureIsShown();
    void newOperatorLogsInWithOnlyThoseTools();
    void randomPressesKeepSomeoneWhoManagesOperators();
    void toolsOpenTheAdministrationWindows();
    void lockOutCountsOnlyOperatorsWhoCanLogIn_data();
    void lockOutCountsOnlyOperatorsWhoCanLogIn();
    void browsingStoresNothingPutIntoTheBoxes();

private:
    // open must have run first, because these helpers look up children of m_window by object name.
    void open();
    void press(const char* button) { m_window->findChild<QPushButton*>(button)->click(); }
    QLineEdit* nameBox() const { return m_window->findChild<QLineEdit*>("Text1_0"); }
    QLineEdit* passwordBox() const { return m_window->findChild<QLineEdit*>("Text1_1"); }
    // Maps a 1-based right to the 0-based box name: right(25) finds Check1_24 and right(1) finds
    // Check1_0.
    QCheckBox* right(int column) const {
        return m_window->findChild<QCheckBox*>(QStringLiteral("Check1_%1").arg(column - 1));
    }

    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TestDatabase> m_database;
    // A QPointer becomes null once the window is destroyed, so delete m_window in open and cleanup
    // does nothing when no window is left.
    QPointer<admin::OperatorsWindow> m_window;
};

// The app context is shared and is not reset in cleanup, so every test starts here with both
// rights on; browsingStoresNothingPutIntoTheBoxes is the test that turns them off.
void TestOperators::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_database = std::make_unique<TestDatabase>(); // admin / admin with every right
    app::context().rightModify = true;
    app::context().rightDelete = true;
}

// Deleting the old window first makes a reopen read the table afresh;
// listsByNameAndAddStaysAtTheEnd relies on this to see a new operator sorted into place.
void TestOperators::open() {
    delete m_window;
    m_window = new admin::OperatorsWindow;
    m_window->show();
}

// The window goes first, while the database and prompter it was built against still exist.
void TestOperators::cleanup() {
    delete m_window;
    m_database.reset();
    m_prompter.reset();
}

void TestOperators::showsItsLabelsFramesAndBoxes() {
    open();
    QCOMPARE(m_window->windowTitle(), QString("系统权限分配管理"));
    QCOMPARE(passwordBox()->echoMode(), QLineEdit::Normal);
    QStringList labels;
    for (const QLabel* label : m_window->findChildren<QLabel*>())
        if (label->buddy())
            labels << label->buddy()->objectName() + '=' + label->text();
    labels.sort();
    QCOMPARE(labels, (QStringList{"Text1_0=用 戶 名:", "Text1_1=用戶口令:"}));

    QStringList frames;
    for (const QGroupBox* frame : m_window->findChildren<QGroupBox*>()) {
        QStringList rows;
        const auto boxes = frame->findChildren<QCheckBox*>();
        // A new row string starts whenever a box's y differs from the previous box's. Boxes at y
        // 20, 20 and 40 give "a,b/c", so this relies on findChildren listing the boxes row by row.
        int y = -1;
        for (const QCheckBox* box : boxes) {
            if (box->y() != y)
                rows << QString();
            y = box->y();
            rows.last() += (rows.last().isEmpty() ? "" : ",") + box->text();
        }
        // Group boxes that hold no check boxes are left out of the comparison.
        if (!boxes.isEmpty())
            frames << frame->title() + ":" + rows.join('/');
    }
    QCOMPARE(frames,
             (QStringList{
                 "产品仓库:成品入库,成品出库,半成品入库 ,半成品出库,成品库存统计,半成品库存统计",
                 "材料仓库:原材料入库,原材料出库,残次品入库,残次品出库,原材料库存统计,残次品库存统计",
                 "查询统计:产品入库查询统计,产品出库查询统计,半成品入库查询统计,半成品出库查询统计/"
                 "原材料入库查询统计,原材料出库查询统计,残次品入库查询统计,残次品出库查询统计",
                 "系统管理设置:工厂注册,仓库设置,计量单位,工作人员设置,系统权限分配,删除操作,修改操作/"
                 "产品资料设置,原材料资料设置",
             }));
    // All 29 boxes, Check1_0 to Check1_28, must exist, including any not counted in a frame above.
    for (int i = 0; i < 29; ++i)
        QVERIFY(m_window->findChild<QCheckBox*>(QStringLiteral("Check1_%1").arg(i)));

    QStringList buttons;
    for (const char* name : {"cmdqd", "cmdxq", "cmdnext", "cmdmd", "Cmdadd", "Cmdedit", "Cmddelete", "CmdOK",
                             "Cmdcancel", "Cmdreturn"})
        buttons << m_window->findChild<QPushButton*>(name)->text();
    QCOMPARE(buttons,
             (QStringList{"首端", "向前", "向后", "末端", "新增", "修改", "删除", "确认", "取消", "返回"}));
    // Browse mode: the inputs rest.
    QVERIFY(nameBox()->isReadOnly());
    // In browse mode the right boxes are disabled as well as the name box being read-only.
    QVERIFY(!right(1)->isEnabled());
    QCOMPARE(nameBox()->text(), QString("admin"));
    QCOMPARE(passwordBox()->text(), QString("admin"));
    QVERIFY(right(29)->isChecked());
}

// Navigation follows the names without regard to case. By byte value "Bob" would come before
// "admin", but the window shows admin, Bob, zs.
void TestOperators::listsByNameAndAddStaysAtTheEnd() {
    addOperator("zs", {1});
    addOperator("Bob", {2});
    open();
    QCOMPARE(nameBox()->text(), QString("admin"));
    press("cmdnext");
    QCOMPARE(nameBox()->text(), QString("Bob"));
    press("cmdmd");
    QCOMPARE(nameBox()->text(), QString("zs"));
    press("cmdnext");
    // Pressing next on the last record beeps once and stays where it is.
    QCOMPARE(m_prompter->beeps, 1);

    // Adding must enable all 29 boxes and clear them, whatever the record shown before had ticked.
    press("Cmdadd");
    for (int i = 1; i <= 29; ++i) {
        QVERIFY(right(i)->isEnabled());
        QVERIFY(!right(i)->isChecked());
    }
    nameBox()->setText("Ann");
    passwordBox()->setText("x");
    press("CmdOK");
    QVERIFY(m_prompter->messages.isEmpty());
    QCOMPARE(nameBox()->text(), QString("Ann"));
    // The new row is appended as row 3 (admin 0, Bob 1, zs 2) instead of being sorted in; only
    // after a reopen does Ann sort directly after admin.
    QCOMPARE(m_window->records()->currentRow(), 3); // at the end until the window opens again
    open();
    QCOMPARE(nameBox()->text(), QString("admin"));
    press("cmdnext");
    QCOMPARE(nameBox()->text(), QString("Ann"));
}

// What confirm and delete refuse, from the rules alone: admin (every right) is stored, beside the other
// operators of the row (those marked * with the operators right).
void TestOperators::refusalsWithoutAWindow_data() {
    using admin::OperatorRefusal;
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<Check>("check");
    QTest::addColumn<OperatorRefusal>("refusal");
    // A new operator has id 0. confirmAdmin passes admin's own id, so the duplicate check can
    // leave admin's own row out, as the "Admin" row expects.
    const auto confirmNew = [](const QString& name, bool holdsRight) {
        return Check([=] { return admin::confirmRefusal(name, 0, holdsRight); });
    };
    const auto confirmAdmin = [](const QString& name, bool holdsRight) {
        return Check([=] { return admin::confirmRefusal(name, adminId(), holdsRight); });
    };
    const Check deleteAdmin = [] { return admin::deleteRefusal(adminId()); };
    QTest::newRow("a new operator without a name")
        << QStringList() << confirmNew("", true) << OperatorRefusal::NoName;
    QTest::newRow("a blank before the name")
        << QStringList() << confirmNew(" 张三", true) << OperatorRefusal::BlanksAroundName;
    // The ideographic space counts as a blank around the name, just as an ASCII space does.
    QTest::newRow("an ideographic space after the name")
        << QStringList() << confirmNew("张三\u3000", false) << OperatorRefusal::BlanksAroundName;
    QTest::newRow("a name stored in another case")
        << QStringList() << confirmNew("ADMIN", true) << OperatorRefusal::NameTaken;
    // ZS clashes with the stored zs and also gives up the right, yet NameTaken is expected, so the
    // name is checked before the right.
    QTest::newRow("a name taken comes before the right")
        << QStringList{"zs"} << confirmAdmin("ZS", false) << OperatorRefusal::NameTaken;
    QTest::newRow("a new operator without the right")
        << QStringList() << confirmNew("李四", false) << OperatorRefusal::None;
    QTest::newRow("an edit keeps its own name in another case")
        << QStringList() << confirmAdmin("Admin", true) << OperatorRefusal::None;
    QTest::newRow("the last holder gives up the right")
        << QStringList{"zs"} << confirmAdmin("admin", false) << OperatorRefusal::NoManagerLeft;
    QTest::newRow("the right given up beside another holder")
        << QStringList{"zs*"} << confirmAdmin("admin", false) << OperatorRefusal::None;
    // The leading blank means " boss" cannot log in, so that holder is not counted and admin stays
    // the last manager.
    QTest::newRow("the right given up beside a holder who cannot log in")
        << QStringList{" boss*"} << confirmAdmin("admin", false) << OperatorRefusal::NoManagerLeft;
    QTest::newRow("the only operator deleted")
        << QStringList() << deleteAdmin << OperatorRefusal::LastOperator;
    // An operator who cannot log in does not count as another operator either, so admin is still
    // the last one.
    QTest::newRow("deleted beside an operator who cannot log in")
        << QStringList{" boss*"} << deleteAdmin << OperatorRefusal::LastOperator;
    QTest::newRow("the last holder deleted")
        << QStringList{"zs"} << deleteAdmin << OperatorRefusal::NoManagerLeft;
    QTest::newRow("deleted beside another holder")
        << QStringList{"zs", "ls*"} << deleteAdmin << OperatorRefusal::None;
}

void TestOperators::refusalsWithoutAWindow() {
    QFETCH(QStringList, others);
    QFETCH(Check, check);
    QFETCH(admin::OperatorRefusal, refusal);
    // A trailing * gives the operator right 25 and is cut from the name: "ls*" stores ls with
    // {25}, while "zs" stores zs with no rights.
    for (const QString& other : others)
        addOperator(other.chopped(other.endsWith('*') ? 1 : 0),
                    other.endsWith('*') ? QList<int>{25} : QList<int>{});
    const QStringList before = storedOperators();
    QCOMPARE(check(), refusal);
    // The rules alone must not write anything, refused or not.
    QCOMPARE(storedOperators(), before);
}

void TestOperators::confirms_data() {
    QTest::addColumn<Confirm>("confirm");
    // Builds a new operator with password pw and right 1 that must be refused with the given
    // message and icon.
    const auto refusedNew = [](const QString& name, const QString& message, ui::Icon icon) {
        return Confirm{.name = name, .password = "pw", .rights = {1}, .message = message, .icon = icon};
    };
    QTest::newRow("empty name") << refusedNew("", emptyName, ui::Icon::Exclamation);
    QTest::newRow("blank before") << refusedNew(" 张三", blanksAround, ui::Icon::Exclamation);
    QTest::newRow("blank after") << refusedNew("张三 ", blanksAround, ui::Icon::Exclamation);
    QTest::newRow("ideographic space after") << refusedNew("张三\u3000", blanksAround, ui::Icon::Exclamation);
    QTest::newRow("duplicate in another case") << refusedNew("ADMIN", duplicate, ui::Icon::Stop);
    // Accepted: an empty password is stored as text, and rights 1 and 26 come back from the
    // log-in.
    QTest::newRow("empty password") << Confirm{.name = "李四", .password = "", .rights = {1, 26}};
    QTest::newRow("valid") << Confirm{.name = "王五", .password = "pw5", .rights = {1, 13, 25, 27, 29}};
    // Admin is the only holder of right 25, so leaving only 1 to 3 ticked must be refused with the
    // lock-out message.
    QTest::newRow("last t25 holder unticked") << Confirm{.editAdmin = true,
                                                         .name = "admin",
                                                         .password = "admin",
                                                         .rights = {1, 2, 3},
                                                         .message = lockOut,
                                                         .icon = ui::Icon::Stop};
    QTest::newRow("edit keeps its own name")
        << Confirm{.editAdmin = true, .name = "admin", .password = "new", .rights = {25}};
    QTest::newRow("edit to a name in another case")
        << Confirm{.editAdmin = true, .name = "Admin", .password = "admin", .rights = {25}};
}

void TestOperators::confirms() {
    QFETCH(Confirm, confirm);
    open();
    const QStringList before = storedOperators();
    press(confirm.editAdmin ? "Cmdedit" : "Cmdadd");
    nameBox()->setText(confirm.name);
    passwordBox()->setText(confirm.password);
    // Every box is set explicitly, so rights left ticked from the edited admin record are cleared
    // when not listed.
    for (int i = 1; i <= 29; ++i)
        right(i)->setChecked(confirm.rights.contains(i));
    press("CmdOK");

    if (!confirm.message.isEmpty()) {
        QCOMPARE(m_prompter->texts(), QStringList{confirm.message});
        QCOMPARE(m_prompter->last().icon, confirm.icon);
        QCOMPARE(m_prompter->last().title, QString("系统提示"));
        QVERIFY(m_window->isChanging()); // the change stays for a correction
        QCOMPARE(storedOperators(), before);
        // After a refusal admin must still log in with its old password.
        QVERIFY(login::checkLogin("admin", "admin").outcome == login::Outcome::Success);
        return;
    }
    QVERIFY(m_prompter->messages.isEmpty());
    QVERIFY(!m_window->isChanging());
    // An empty password is text, not Null.
    QVERIFY(storedOperators().contains(confirm.name + '|' + confirm.password));
    const login::Attempt attempt = login::checkLogin(confirm.name, confirm.password);
    QVERIFY(attempt.outcome == login::Outcome::Success);
    // granted returns rights in ascending order, so each Confirm lists its rights in that order.
    QCOMPARE(granted(attempt.rights), confirm.rights);
}

// Right 25 may leave admin while zs also holds it. After that zs is the only holder and is refused
// the same untick; cancelling leaves zs with the right.
void TestOperators::rightsRightMayMoveToAnother() {
    addOperator("zs", {25});
    open();
    press("Cmdedit");
    right(25)->setChecked(false);
    press("CmdOK");
    QVERIFY(m_prompter->messages.isEmpty());
    QVERIFY(!login::checkLogin("admin", "admin").rights.granted(25));
    // zs is now the only holder.
    press("cmdmd");
    QCOMPARE(nameBox()->text(), QString("zs"));
    press("Cmdedit");
    right(25)->setChecked(false);
    press("CmdOK");
    QCOMPARE(m_prompter->texts(), QStringList{lockOut});
    press("Cmdcancel");
    QVERIFY(login::checkLogin("zs", "pw").rights.granted(25));
}

void TestOperators::deletes() {
    open();
    press("Cmddelete");
    QCOMPARE(m_prompter->texts(), QStringList{lastOperator});
    QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
    QCOMPARE(storedOperators().size(), 1);

    // Cleared so that texts() only holds the prompts raised after this point.
    m_prompter->messages.clear();
    addOperator("b", {});
    addOperator("c", {25});
    addOperator("d", {});
    open();
    // No answer is queued yet, so the prompter answers the question without deleting.
    press("Cmddelete"); // admin, asked first
    QCOMPARE(m_prompter->last().text, QString("是否真的删除当前记录 ？"));
    QCOMPARE(m_prompter->last().icon, ui::Icon::Question);
    QCOMPARE(storedOperators().size(), 4); // answered No
    // Queues Yes for the next question, so this delete goes through.
    m_prompter->answers << ui::Answer::Yes;
    press("Cmddelete");
    QCOMPARE(storedOperators(), (QStringList{"b|pw", "c|pw", "d|pw"}));
    QCOMPARE(nameBox()->text(), QString("c")); // the second in name order

    m_prompter->messages.clear();
    press("Cmddelete"); // c is the last holder of t25
    QCOMPARE(m_prompter->texts(), QStringList{lockOut});
    QCOMPARE(storedOperators().size(), 3);
}

void TestOperators::changingDisablesNavigation() {
    addOperator("zs", {});
    open();
    press("Cmdadd");
    for (const char* name : {"cmdqd", "cmdxq", "cmdnext", "cmdmd"})
        QVERIFY2(!m_window->findChild<QPushButton*>(name)->isEnabled(), name);
    // close returns false because the window refuses to close while a change is open.
    QVERIFY(!m_window->close()); // the close box is refused while changing
    press("Cmdcancel");
    QCOMPARE(nameBox()->text(), QString("admin"));
    QCOMPARE(storedOperators().size(), 2);
    // After cancel the window is back in browse mode and navigation works again.
    QVERIFY(m_window->findChild<QPushButton*>("cmdnext")->isEnabled());
}

void TestOperators::writeFailureIsShown_data() {
    QTest::addColumn<QString>("before"); // the button pressed before the write
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("press");
    // The empty password is filled in, then the operator is refused.
    QTest::newRow("a new operator confirmed") << "Cmdadd"
                                              << "BEFORE INSERT ON hn_pass"
                                              << "CmdOK";
    QTest::newRow("an edit confirmed") << "Cmdedit"
                                       << "BEFORE UPDATE ON hn_pass"
                                       << "CmdOK";
    // An empty before column means delete is pressed straight from browse mode.
    QTest::newRow("deleted") << ""
                             << "BEFORE DELETE ON hn_pass"
                             << "Cmddelete";
}

// The database refuses the write: the failure is said, and what is stored and what the window shows and
// holds stay as they were before the press.
void TestOperators::writeFailureIsShown() {
    QFETCH(QString, before);
    QFETCH(QString, refusal);
    QFETCH(QString, press);
    // ls holds right 25, so neither deleting nor editing admin is refused by the lock-out rule,
    // and the write reaches the database.
    addOperator("ls", {25});
    open();
    if (!before.isEmpty())
        this->press(qPrintable(before));
    // In add or edit mode the name is set to zs, which no row uses, so the confirm passes the name
    // checks and reaches the write.
    if (m_window->isChanging())
        nameBox()->setText("zs");
    const QStringList shown = windowState(m_window);
    const QStringList stored = everythingStored();
    // The temporary trigger aborts only the kind of write named in the refusal column, with a
    // message that databaseFault is expected to wrap.
    db::exec(QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, '磁盘已满'); END")
                 .arg(refusal));
    // Answers the delete question; the confirm rows never ask it.
    m_prompter->answers << ui::Answer::Yes;
    this->press(qPrintable(press));
    QCOMPARE(m_prompter->last().text, databaseFault("磁盘已满"));
    QCOMPARE(m_prompter->last().icon, ui::Icon::None);
    // windowState is compared whole, so the shown record, its boxes and the mode must all be as
    // they were before the press.
    QCOMPARE(windowState(m_window), shown);
    QCOMPARE(everythingStored(), stored);
}

void TestOperators::newOperatorLogsInWithOnlyThoseTools() {
    open();
    press("Cmdadd");
    nameBox()->setText("仓管员");
    passwordBox()->setText("123");
    // Ticks rights 1, 2 and 5 only; neither the delete nor the modify right is among them.
    for (int column : {1, 2, 5})
        right(column)->setChecked(true);
    press("CmdOK");
    // The window is deleted before the main window is built, as at a fresh start.
    delete m_window;

    // The next start: the log-in applies the new operator's rights to the main window.
    shell::WindowRegistry registry;
    shell::MainWindow main(registry);
    const login::Attempt attempt = login::checkLogin("仓管员", "123");
    QVERIFY(attempt.outcome == login::Outcome::Success);
    app::AppContext context;
    login::applyRights(attempt.rights, main.bands(), context);
    QStringList governedAndOn;
    const QStringList governed{"Tool44", "Tool45", "Tool46", "Tool47", "Tool49", "Tool50", "Tool48",
                               "Tool60", "Tool61", "Tool62", "Tool63", "Tool64", "Tool4",  "Tool5",
                               "Tool41", "Tool66", "Tool67", "Tool68", "Tool70", "Tool71", "Tool51",
                               "Tool54", "Tool57", "Tool58", "Tool59", "Tool55", "Tool56"};
    for (const QString& name : governed)
        if (main.findChild<bands::Tool*>(name)->isEnabled())
            governedAndOn << name;
    // governedAndOn keeps the order of governed, so the expected list pairs rights 1, 2 and 5 with
    // Tool44, Tool45 and Tool49 in that order.
    QCOMPARE(governedAndOn, (QStringList{"Tool44", "Tool45", "Tool49"}));
    QVERIFY(!context.rightDelete);
    QVERIFY(!context.rightModify);
}

// Whatever is pressed in whatever order, the table always holds an operator who can log in and open
// this window, and every stored name is usable and unique.
void TestOperators::randomPressesKeepSomeoneWhoManagesOperators() {
    addOperator("zs", {});
    open();
    RandomWalk walk(
        m_window,
        {"Cmdadd", "Cmdedit", "Cmddelete", "CmdOK", "Cmdcancel", "cmdqd", "cmdxq", "cmdnext", "cmdmd"},
        20041);
    walk.answerAtRandom(*m_prompter);
    // What the clerk types while a record is added or edited.
    const QStringList names{"", " a", "admin", "ADMIN", "zs", "ls", "ww", "王", "赵", "钱", "孙", "李"};
    walk.add([&](QRandomGenerator& random) {
        if (m_window->isChanging())
            nameBox()->setText(names.at(random.bounded(int(names.size()))));
    });
    walk.add([&](QRandomGenerator& random) {
        // Half the time the password is emptied, which must be stored as text and not as Null.
        if (m_window->isChanging())
            passwordBox()->setText(random.bounded(2) ? QString() : QStringLiteral("pw"));
    });
    walk.add([&](QRandomGenerator& random) {
        // Ticks or unticks a random right from 1 to 29, which includes 25.
        if (m_window->isChanging())
            right(random.bounded(29) + 1)->setChecked(random.bounded(2));
    });
    int largest = 0;
    // Runs after each of the 1500 steps and checks the whole table again.
    walk.walk(1500, [&](int step) {
        const db::RecordSet stored = db::query("SELECT name, pass, t25 FROM hn_pass");
        int managers = 0;
        QStringList seen;
        for (int i = 0; i < stored.recordCount(); ++i) {
            const QString name = stored.valueAt(i, "name").toString();
            QVERIFY2(!name.isEmpty() && name.trimmed() == name, qPrintable(name));
            // Names are compared in lower case, so admin and ADMIN count as the same name.
            QVERIFY2(!seen.contains(name.toLower()), qPrintable(name));
            seen << name.toLower();
            QVERIFY(!stored.valueAt(i, "pass").isNull());
            if (stored.valueAt(i, "t25").toString() == "True")
                ++managers;
        }
        // The step number is printed so a failure points to the press that caused it.
        QVERIFY2(managers > 0, qPrintable(QString::number(step)));
        largest = qMax(largest, stored.recordCount());
    });
    // The table starts with admin and zs, so a count above 3 means at least two new operators were
    // stored at the same time.
    QVERIFY(largest > 3); // the walk did store new operators
}

// The operators window sits over the work area a little further in; the other three keep their own
// position and size.
void TestOperators::toolsOpenTheAdministrationWindows() {
    shell::WindowRegistry registry;
    // Registers the administration windows in the registry, so a tool click can open them by name.
    admin::registerAdminWindows(registry, {});
    shell::MainWindow main(registry);
    main.show();
    const struct {
        const char* tool;
        const char* window;
        const char* caption;
    } tools[] = {{"Tool59", "sys_QXSZ", "系统权限分配管理"},
                 {"Tool6", "frmODBCLogon", "服务器连接设置"},
                 {"Tool42", "sYS_ReS_BaK", "数据库备份与恢复"},
                 {"Tool20", "Sys_XTYh", "系统数据库优化处理"}};
    // Each tool must open the window registered under the given name and show its caption.
    for (const auto& [tool, name, caption] : tools) {
        main.toolClick(tool);
        QWidget* window = registry.window(name);
        QVERIFY2(window, name);
        QCOMPARE(window->windowTitle(), QString(caption));
    }
    // The placement is given in twips; the expected position converts it to pixels and adds the
    // frame origin.
    const shell::TwipRect placed = shell::placedGeometry(shell::currentFrame(), shell::Placement::Operators);
    const QPoint origin = shell::currentFrame().origin;
    QCOMPARE(registry.window("sys_QXSZ")->pos(),
             origin + QPoint(ui::toPixels(placed.left), ui::toPixels(placed.top)));
    QCOMPARE(registry.window("sys_QXSZ")->height(), ui::toPixels(placed.height));
    // The optimisation window is narrower than the operators placement, which shows it kept its
    // own size.
    QVERIFY(registry.window("Sys_XTYh")->width() < ui::toPixels(placed.width));
    // The windows opened by the tools are deleted here, before main and the registry go out of
    // scope.
    for (QWidget* window : registry.openWindows())
        delete window;
}

// An operator the log-in cannot let in (blanks around the name, no password, or behind an operator of
// the same name in another case, whom the log-in finds first) keeps nobody able to manage the operators:
// admin, the one who can, may be neither deleted nor lose the right.
void TestOperators::lockOutCountsOnlyOperatorsWhoCanLogIn_data() {
    // This operator also holds right 25; only whether the log-in can reach it decides if it
    // counts.
    QTest::addColumn<QString>("other"); // a second operator with the operators right
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("message"); // empty when the change takes effect
    QTest::newRow("delete beside a blank before the name") << " boss"
                                                           << "Cmddelete" << lastOperator;
    QTest::newRow("untick beside a blank before the name") << " boss"
                                                           << "untick" << lockOut;
    QTest::newRow("delete beside no password") << "nopass"
                                               << "Cmddelete" << lastOperator;
    // zs, who lacks the right, is found first under that name, so ZS counts for nothing. Yet zs
    // can log in, so deleting admin is refused with the lock-out message and not as the last
    // operator.
    QTest::newRow("delete beside one behind the same name") << "ZS"
                                                            << "Cmddelete" << lockOut;
    QTest::newRow("untick beside one behind the same name") << "ZS"
                                                            << "untick" << lockOut;
    // boss can log in and holds the right, so admin's row is deleted.
    QTest::newRow("delete beside one who can log in") << "boss"
                                                      << "Cmddelete" << QString();
}

void TestOperators::lockOutCountsOnlyOperatorsWhoCanLogIn() {
    QFETCH(QString, other);
    QFETCH(QString, press);
    QFETCH(QString, message);
    // zs is stored before ZS so that it gets the lower id.
    if (other == "ZS")
        addOperator("zs", {});
    addOperator(other, {25});
    // Leaves the row with a Null password, which the log-in cannot match.
    if (other == "nopass")
        db::exec("UPDATE hn_pass SET pass = NULL WHERE name = 'nopass'");
    open(); // admin shows first, after a blank
    // Steps forward until admin is shown, whatever sorts before it.
    while (nameBox()->text() != "admin")
        this->press("cmdnext");
    const QStringList before = storedOperators();
    // Answers the delete question; an untick never asks it.
    m_prompter->answers << ui::Answer::Yes;
    if (press == "untick") {
        this->press("Cmdedit");
        right(25)->setChecked(false);
        this->press("CmdOK");
    } else {
        this->press(qPrintable(press));
    }
    if (message.isEmpty()) {
        // Accepted: admin's row is gone.
        QVERIFY(!storedOperators().contains("admin|admin"));
        return;
    }
    QVERIFY2(m_prompter->texts().contains(message), qPrintable(m_prompter->texts().join(u'\n')));
    // A refused edit stays open, so it is cancelled before the stored rows are compared.
    if (m_window->isChanging())
        this->press("Cmdcancel");
    QCOMPARE(storedOperators(), before);
    QVERIFY(login::checkLogin("admin", "admin").rights.granted(25));
}

// Without the modify right, the boxes of the operator shown take what a tool working the program from
// outside puts into them, but nothing of it is stored: moving on leaves admin able to log in.
void TestOperators::browsingStoresNothingPutIntoTheBoxes() {
    addOperator("zz", {});
    app::context().rightModify = false;
    app::context().rightDelete = false;
    open();
    // Sets the texts through the accessibility interface, which goes round the read-only boxes.
    QAccessible::queryAccessibleInterface(nameBox())->setText(QAccessible::Value, "");
    QAccessible::queryAccessibleInterface(passwordBox())->setText(QAccessible::Value, "x");
    right(25)->setChecked(false);
    // The name box still shows admin and right 25 is still ticked after the calls above.
    QCOMPARE(nameBox()->text(), QString("admin"));
    QVERIFY(right(25)->isChecked());
    // Moving to the end and back to the start reloads admin from the table.
    press("cmdmd");
    press("cmdqd");
    // Both rows are unchanged, passwords included.
    QCOMPARE(storedOperators(), (QStringList{"admin|admin", "zz|pw"}));
    QVERIFY(login::checkLogin("admin", "admin").rights.granted(25));
    QVERIFY(m_prompter->messages.isEmpty());
}

// Builds the application and runs every private slot in declaration order; the moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
