/*
 * Drives a small record window over the sys_jldw table through its button presses, and checks its
 * browse and change modes against what the test database stores. Each test gets a fresh database
 * seeded with two rows and a refusing trigger, a scripted prompter that records every message,
 * beep and answer, and a window built after the rights are set; cleanup deletes them window first.
 * UnitWindow supplies the hooks the base class calls: load binds three boxes to columns,
 * prepareNew proposes a code, acceptConfirm may refuse, and afterConfirm counts writes. The tests
 * read the prompter for what was said and stored() for what reached the table.
 */
#include "app/appcontext.h"
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "app/grid/fieldbinding.h"
#include "app/shell/recordwindow.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/randomwalk.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"
#include "tests/support/windowstate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The smallest record window: code and name of a unit, the name required, a list-like control that
// must rest while changing.
class UnitWindow : public shell::RecordWindow {
public:
    // Builds the widgets first and calls start() last, once every input, the arrow cycle, the
    // browse-only list and the button bar are registered; ask selects whether a delete asks first.
    explicit UnitWindow(bool ask) : RecordWindow("Fixture", "单位", design(ask)) {
        auto* layout = new QVBoxLayout(this);
        for (int i = 0; i < 3; ++i) {
            text[i] = new QLineEdit(this);
            text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
            layout->addWidget(text[i]);
            // Registered as an input: the tests expect it read-only while browsing and editable
            // while adding or editing.
            addInput(text[i]);
        }
        setArrowCycle({text[0], text[1], text[2]});
        list = new QPushButton("list", this);
        // Browse-only: the tests expect it disabled for the whole of a change, so nothing moves
        // the record set off the pending record.
        addBrowseOnly(list);
        layout->addWidget(list);
        layout->addWidget(buttonBar());
        start();
    }

    static shell::RecordDesign design(bool ask) { return {.askBeforeDelete = ask}; }

    // Loads both seeded rows in code order, so the window opens on J0001; the bindings tie the
    // three boxes to the current record's columns.
    void load() override {
        records()->setQuery("sys_jldw");
        records()->refresh();
        grid::FieldBinding::bind(records(), "jlbh", text[0]);
        grid::FieldBinding::bind(records(), "jldw", text[1]);
        grid::FieldBinding::bind(records(), "beizhu", text[2]);
    }
    void prepareNew() override {
        // The code is proposed before the possible throw, so failingAddKeepsTheWindowAsItWas shows
        // that a throw here leaves neither the proposed value nor a pending change behind.
        propose("jlbh", "J0009");
        if (failProposal)
            throw db::DbError("读取失败");
    }
    // Refuses an empty name with a warning; the tests expect the window to stay in its change with
    // nothing written.
    bool acceptConfirm() override {
        if (text[1]->text().isEmpty()) {
            ui::exclamation(this, "名称不能为空");
            return false;
        }
        return true;
    }
    void afterConfirm() override {
        // The tests expect this count unchanged when the name is refused or the trigger aborts the
        // write.
        ++confirms;
        records()->refresh();
    }

    QLineEdit* text[3];
    QPushButton* list;
    int confirms = 0;
    // Set by a test to make prepareNew throw after proposing.
    bool failProposal = false;
};

// Counts rows straight from the table, independent of the window's record set.
int stored() {
    return db::query("SELECT COUNT(*) AS n FROM sys_jldw").value("n").toInt();
}

} // namespace

class TestRecordWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init() {
        m_database = new TestDatabase;
        m_prompter = new ScriptedPrompter;
        // Two rows, J0001 and J0002, give navigation a first and a last record.
        db::exec("INSERT INTO sys_jldw (jlbh, jldw) VALUES ('J0001', '张'), ('J0002', '把')");
        // A name the database refuses, to see a failing write.
        db::exec("CREATE TRIGGER refuse BEFORE INSERT ON sys_jldw WHEN NEW.jldw = 'bad' "
                 "BEGIN SELECT RAISE(ABORT, '拒绝写入'); END");
        // Set before the window is built, as rightsShowEditAndDelete also builds its own window
        // after changing them.
        app::context().rightModify = app::context().rightDelete = true;
        m_window = new UnitWindow(false);
    }
    void cleanup() {
        // Window deleted first, while the prompter and database it uses still exist; after
        // closeGuardAndReturn m_window is null and this delete does nothing.
        delete m_window;
        delete m_prompter;
        delete m_database;
    }

    void opensInBrowseMode() {
        QVERIFY(!w()->isChanging());
        QVERIFY(w()->button("Cmdadd")->isEnabled());
        QVERIFY(!w()->button("CmdOK")->isEnabled());
        QVERIFY(w()->text[1]->isReadOnly());
        QCOMPARE(w()->text[0]->text(), "J0001");
        QVERIFY(w()->list->isEnabled());
    }

    void rightsShowEditAndDelete_data() {
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("remove");
        QTest::newRow("none") << false << false;
        QTest::newRow("modify") << true << false;
        QTest::newRow("delete") << false << true;
    }
    void rightsShowEditAndDelete() {
        QFETCH(bool, modify);
        QFETCH(bool, remove);
        app::context().rightModify = modify;
        app::context().rightDelete = remove;
        UnitWindow window(false);
        // Shown so that isVisible reflects each button's own visibility; in the "none" row neither
        // Cmdedit nor Cmddelete is visible.
        window.show();
        QCOMPARE(window.button("Cmdedit")->isVisible(), modify);
        QCOMPARE(window.button("Cmddelete")->isVisible(), remove);
    }

    void addAndConfirmWrites() {
        w()->pressAdd();
        QVERIFY(w()->isChanging());
        QCOMPARE(w()->mode(), shell::RecordWindow::Mode::Adding);
        // The change mode is modal: nothing may move the record set off the new record.
        QVERIFY(!w()->list->isEnabled());
        QVERIFY(!w()->button("cmdnext")->isEnabled());
        QVERIFY(!w()->button("Cmdreturn")->isEnabled());
        QVERIFY(!w()->text[1]->isReadOnly());
        QCOMPARE(w()->text[0]->text(), "J0009");
        w()->text[1]->setText("米");
        w()->pressConfirm();
        QVERIFY(!w()->isChanging());
        QCOMPARE(w()->confirms, 1);
        // Two seeded rows plus the confirmed one.
        QCOMPARE(stored(), 3);
        QCOMPARE(db::query("SELECT jldw FROM sys_jldw WHERE jlbh = 'J0009'").text("jldw"), "米");
        QVERIFY(w()->list->isEnabled());
    }

    void refusedConfirmKeepsTheChange() {
        w()->pressAdd();
        // The name was left empty, so acceptConfirm refuses and the count stays at two.
        w()->pressConfirm();
        QCOMPARE(m_prompter->last().text, "名称不能为空");
        QVERIFY(w()->isChanging());
        QCOMPARE(stored(), 2);
    }

    void failingWriteIsShownAndTheChangeKept() {
        w()->pressAdd();
        // The trigger aborts inserts named 'bad', so the write fails after acceptConfirm has
        // passed.
        w()->text[1]->setText("bad");
        w()->pressConfirm();
        QCOMPARE(m_prompter->last().icon, ui::Icon::None);
        QVERIFY(m_prompter->last().text.contains("拒绝写入"));
        QVERIFY(w()->isChanging());
        // afterConfirm never ran because the write failed.
        QCOMPARE(w()->confirms, 0);
        QCOMPARE(stored(), 2);
        // Still the pending record: mended, it is written.
        QCOMPARE(w()->text[0]->text(), "J0009");
        w()->text[1]->setText("米");
        w()->pressConfirm();
        QVERIFY(!w()->isChanging());
        QCOMPARE(stored(), 3);
    }

    // The new record cannot be proposed: the failure is said, and the window stays in the browse mode on
    // the record it showed.
    void failingAddKeepsTheWindowAsItWas() {
        // Moved to J0002 first, so a restored state differs from the window's opening one.
        w()->next();
        w()->failProposal = true;
        const QStringList shown = windowState(w());
        w()->pressAdd();
        QCOMPARE(m_prompter->texts(), QStringList{"读取失败"});
        // windowState was taken before the press; equality shows the proposed J0009 was undone.
        QCOMPARE(windowState(w()), shown);
        QVERIFY(!w()->records()->hasPendingChanges());
    }

    void cancelDropsTheNewRecord() {
        // The add starts from J0002; after cancel the test expects two records and J0001 shown.
        w()->next();
        w()->pressAdd();
        w()->text[1]->setText("米");
        w()->pressCancel();
        QVERIFY(!w()->isChanging());
        QCOMPARE(stored(), 2);
        QCOMPARE(w()->records()->recordCount(), 2);
        QCOMPARE(w()->text[0]->text(), "J0001");
    }

    void editAndCancelRestores() {
        w()->pressEdit();
        QCOMPARE(w()->mode(), shell::RecordWindow::Mode::Editing);
        w()->text[1]->setText("箱");
        w()->pressCancel();
        // The box shows the stored name again, and the table was never written.
        QCOMPARE(w()->text[1]->text(), "张");
        QCOMPARE(db::query("SELECT jldw FROM sys_jldw WHERE jlbh = 'J0001'").text("jldw"), "张");
    }

    void nothingToEditOrDeleteWithoutARecord() {
        db::exec("DELETE FROM sys_jldw");
        // Refreshed so that the window's record set is empty too; pressEdit then enters no change.
        w()->records()->refresh();
        w()->pressEdit();
        QVERIFY(!w()->isChanging());
        // Built over the empty table: with no record, pressDelete asks nothing even though this
        // design asks before deleting.
        UnitWindow asking(true);
        asking.pressDelete();
        QVERIFY(m_prompter->messages.isEmpty());
    }

    void deleteAsksWhereTheDesignSays() {
        UnitWindow asking(true);
        // Answers are queued before the press that asks; No leaves both rows.
        m_prompter->answers << ui::Answer::No;
        asking.pressDelete();
        QCOMPARE(m_prompter->last().text, "是否真的删除当前记录 ？");
        QCOMPARE(m_prompter->last().icon, ui::Icon::Question);
        QCOMPARE(stored(), 2);
        m_prompter->answers << ui::Answer::Yes;
        asking.pressDelete();
        QCOMPARE(stored(), 1);
        // The plain design deletes at once.
        const int asked = int(m_prompter->messages.size());
        // The asking window deleted a row, so this window's record set is refreshed before its own
        // delete, which removes the last row without a question.
        w()->records()->refresh();
        w()->pressDelete();
        QCOMPARE(stored(), 0);
        QCOMPARE(m_prompter->messages.size(), asked);
    }

    void navigationBeepsAtTheEnds() {
        // At the first record, previous only beeps and the record stays.
        w()->previous();
        QCOMPARE(m_prompter->beeps, 1);
        QCOMPARE(w()->text[0]->text(), "J0001");
        w()->last();
        QCOMPARE(w()->text[0]->text(), "J0002");
        // At the last record, next beeps a second time.
        w()->next();
        QCOMPARE(m_prompter->beeps, 2);
        QCOMPARE(w()->text[0]->text(), "J0002");
        w()->first();
        QCOMPARE(w()->text[0]->text(), "J0001");
    }

    void closeGuardAndReturn() {
        w()->show();
        w()->pressAdd();
        // close() is refused during a change and the window stays shown.
        QVERIFY(!w()->close());
        QVERIFY(w()->isVisible());
        // Leaving the program cancels the change.
        QVERIFY(w()->abandonChange());
        QCOMPARE(stored(), 2);
        QPointer<UnitWindow> window = w();
        w()->button("Cmdreturn")->click();
        // The Return button leads to a deferred deletion; flushing DeferredDelete events runs it,
        // so the QPointer turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        m_window = nullptr;
    }

    void arrowsCycleThroughTheBoxes() {
        w()->show();
        // Focus checks need an exposed, active window.
        QVERIFY(QTest::qWaitForWindowExposed(w()));
        w()->activateWindow();
        w()->text[1]->setFocus();
        // With text[0] disabled, the cycle of text[0], text[1] and text[2] runs over the other two
        // only.
        w()->text[0]->setEnabled(false);
        QTest::keyClick(w()->text[1], Qt::Key_Down);
        QVERIFY(w()->text[2]->hasFocus());
        // The disabled box is passed over.
        QTest::keyClick(w()->text[2], Qt::Key_Down);
        QVERIFY(w()->text[1]->hasFocus());
        QTest::keyClick(w()->text[1], Qt::Key_Up);
        QVERIFY(w()->text[2]->hasFocus());
        // Return moves focus off the last box.
        QTest::keyClick(w()->text[2], Qt::Key_Return);
        QVERIFY(!w()->text[2]->hasFocus());
    }

    // Any sequence of presses leaves the window consistent with what is stored.
    void randomPressesKeepTheWindowConsistent() {
        // A fixed seed makes the sequence of presses repeatable.
        RandomWalk walk(w(),
                        {"Cmdadd", "Cmdedit", "CmdOK", "Cmdcancel", "Cmddelete", "cmdnext", "cmdxq", "cmdqd"},
                        20040419);
        walk.add([&](QRandomGenerator& random) { // typed, so a locked box takes nothing
            QLineEdit* box = w()->text[1];
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            // 0 types nothing, which acceptConfirm refuses; 1 types 'bad', which the trigger
            // refuses; 2 to 5 type 'unit'. About a third of the typings therefore lead to a
            // refusal.
            const int pick = int(random.bounded(6));
            QTest::keyClicks(box, pick == 0 ? "" : pick == 1 ? "bad" : "unit");
        });
        walk.walk(400, [&](int) {
            const bool changing = w()->isChanging();
            // Checked after each of the 400 steps: the mode agrees with isChanging, Cmdadd and the
            // list are enabled only while browsing, and while browsing nothing is pending and the
            // record set holds as many records as the table.
            QCOMPARE(changing, w()->mode() != shell::RecordWindow::Mode::Browse);
            QCOMPARE(w()->button("Cmdadd")->isEnabled(), !changing);
            QCOMPARE(w()->list->isEnabled(), !changing);
            if (!changing) {
                QVERIFY(!w()->records()->hasPendingChanges());
                QCOMPARE(w()->records()->recordCount(), stored());
            }
        });
        // The walk wrote records and met the refusals.
        QVERIFY(w()->confirms > 0);
    }

private:
    // m_window is a QPointer, so it turns null when the window is deleted elsewhere.
    UnitWindow* w() { return static_cast<UnitWindow*>(m_window.data()); }
    TestDatabase* m_database = nullptr;
    ScriptedPrompter* m_prompter = nullptr;
    QPointer<UnitWindow> m_window;
};

QTEST_MAIN(TestRecordWindow)
#include "tst_recordwindow.moc"
