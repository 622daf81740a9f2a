/*
 * Drives the two catalogue windows, products and raw materials, through real widgets and checks
 * what each press leaves on screen and in the header and lines tables. Most tests run once per
 * kind through bothCatalogues_data, and tablesOf turns the window name into that kind's header
 * table, lines table and code letter, so one test body can query either kind. QtTest calls init
 * before each test and cleanup after it, so each test opens its window on a fresh
 * MasterDataFixture. Presses go through the window's methods or the fixture's click, typing goes
 * through the fixture or the grid-typing helpers, and the fixture's prompter answers and records
 * every message and preview.
 */
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "app/grid/boundgrid.h"
#include "app/report/pageset.h"
#include "masterdata/cataloguekind.h"
#include "masterdata/windows/cataloguewindow.h"
#include "tests/masterdata/masterdatafixture.h"
#include "tests/support/gridtyping.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/randomwalk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using masterdata::CatalogueWindow;

namespace {

// The names a test needs for one catalogue kind: where its items are stored, where their lines are
// stored, and the letter its codes start with, so the first item's code is the letter followed by
// 0001.
struct Tables {
    QString header;
    QString lines;
    QString letter;
};

// The window name must be one that catalogueKind returns a kind for, because the result is used
// without a null check; the letter becomes a one-character QString so tests can append code
// numbers to it.
Tables tablesOf(const QString& window) {
    const masterdata::CatalogueKind* kind = masterdata::catalogueKind(window);
    return {kind->headerTable, kind->linesTable, QString(kind->letter)};
}

} // namespace

// Window tests share only m_f, which each test reaches through its open, its widget finders and
// its prompter.
class TestCatalogueWindow : public QObject {
    Q_OBJECT
private slots:
    // Called once before the first test, not before each one.
    void initTestCase() { dropOffscreenWarnings(); }
    void init() { m_f = new MasterDataFixture; }
    void cleanup() { delete m_f; }

    // Each *_data below that forwards here gets the same two rows, so its test runs once per
    // window name.
    void bothCatalogues_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("products") << "yy_cpbj";
        QTest::newRow("raw materials") << "sYs_YlMC";
    }

    void opensInBrowseMode_data() { bothCatalogues_data(); }
    void opensInBrowseMode() {
        QFETCH(QString, window);
        // open returns a plain widget; the cast yields null for any other type, and the QVERIFY
        // stops the test before that null is used.
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open(window));
        QVERIFY(w);
        QCOMPARE(w->objectName(), window);
        QVERIFY(!w->isChanging());
        QVERIFY(!m_f->codeBox()->isEnabled()); // the code is the window's own
        QVERIFY(m_f->nameBox()->isReadOnly());
        // The window opens on the first stored item, with its two stored lines in the grid and the
        // grid locked.
        QCOMPARE(m_f->codeBox()->text(), tablesOf(window).letter + "0001");
        QCOMPARE(m_f->grid("TDBGrid1")->control()->recordCount(), 2);
        QVERIFY(!m_f->grid("TDBGrid1")->isEditable());
        // Hidden columns: price, code, class and name.
        grid::BoundGrid* lines = m_f->grid("TDBGrid1");
        // cellIndex on row 0 is used only for the column number of each named field, which is what
        // isColumnHidden takes.
        for (const char* field : {"gys_dj", "cpbh", "cplb", "cpmc"})
            QVERIFY(lines->isColumnHidden(
                lines->cellIndex(0, kinds::columnOf(lines->columns(), field)).column()));
        // The unit column offers the same two names as CatalogueEntry::unitNames.
        QCOMPARE(lines->columnChoices(3), (QStringList{"张", "把"}));

        // The class box is open from the opening until the first change; a class picked there is shown,
        // and neither moving on nor a change stores it.
        const Tables t = tablesOf(window);
        // The class the first item has in storage; pressEdit must show this one and not the text
        // typed in browse.
        const QString storedClass = window == "yy_cpbj" ? "桌类" : "板材";
        QVERIFY(m_f->classBox()->isEnabled());
        m_f->classBox()->setEditText("别类");
        QCOMPARE(m_f->classBox()->currentText(), "别类");
        // Moving off and back onto the first item, then typing the class again, means the edit
        // starts while the box shows a class that was never stored.
        w->next();
        w->previous();
        m_f->classBox()->setEditText("别类");
        w->pressEdit();
        QCOMPARE(m_f->classBox()->currentText(), storedClass);
        w->pressConfirm();
        // The typed class reaches neither the header table nor the lines table, whether through
        // moving, editing or confirming.
        QCOMPARE(
            MasterDataFixture::count(QStringLiteral("SELECT * FROM %1 WHERE cplb = '别类'").arg(t.header)),
            0);
        QCOMPARE(
            MasterDataFixture::count(QStringLiteral("SELECT * FROM %1 WHERE cplb = '别类'").arg(t.lines)), 0);
        QVERIFY(!m_f->classBox()->isEnabled());
    }

    void addStoresItemAndLinesWithTheirItem_data() { bothCatalogues_data(); }
    void addStoresItemAndLinesWithTheirItem() {
        QFETCH(QString, window);
        const Tables t = tablesOf(window);
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open(window));
        w->pressAdd();
        QVERIFY(w->isChanging());
        // Products start with two stored items and raw materials with one, so the new code is the
        // letter plus 0003 or 0002.
        const QString code = t.letter + (window == "yy_cpbj" ? "0003" : "0002");
        QCOMPARE(m_f->codeBox()->text(), code);
        // The change mode is modal: nothing may move the item off the new record.
        for (const char* name : {"cmdnext", "Cmdreturn"})
            QVERIFY2(!m_f->button(name)->isEnabled(), name);
        QVERIFY(!m_f->grid("TDBGrid3")->isEnabled());
        QVERIFY(!w->findChild<QLineEdit*>("Text1")->isEnabled());
        grid::BoundGrid* lines = m_f->grid("TDBGrid1");
        QVERIFY(lines->isEditable());
        // A line typed before the name, one whose size cell is never written.
        MasterDataFixture::typeCell(lines, 0, "gg", "10*10");
        MasterDataFixture::typeCell(lines, 1, "caizh", "teak");
        const QString allLines = QStringLiteral("SELECT * FROM %1").arg(t.lines);
        // Counted after row 0 was written: the print below lists every stored line of the table,
        // the new item's included, so its size column holds this many texts.
        const int stored = MasterDataFixture::count(allLines);

        // The print works while adding, with the lines stored so far; the copy does nothing then.
        QList<report::PageSet> prints;
        m_f->prompter.onPreview = [&](const QString&, const report::PageSet& pages) { prints << pages; };
        QVERIFY(m_f->button("Cmdprint")->isEnabled());
        QVERIFY(m_f->button("CMd_LC")->isEnabled());
        m_f->click("Cmdprint");
        // CMd_LC starts a copy; pressed while adding, it leaves the code, the change mode and the
        // stored line count as they were.
        m_f->click("CMd_LC");
        QCOMPARE(prints.size(), 1);
        QCOMPARE(prints.at(0).page(0).texts("Field27").size(), stored);
        QVERIFY(prints.at(0).page(0).texts("Field27").contains("10*10"));
        QVERIFY(w->isChanging());
        QCOMPARE(m_f->codeBox()->text(), code);
        QCOMPARE(MasterDataFixture::count(allLines), stored);

        m_f->classBox()->setEditText("柜类");
        m_f->nameBox()->setText("Cabinet");
        w->pressConfirm();
        QVERIFY(!w->isChanging());
        // A box left untouched stores empty text.
        QCOMPARE(
            queryRows(
                QStringLiteral("SELECT cplb, cpmc, beizhu FROM %1 WHERE cpbh = '%2'").arg(t.header, code)),
            QStringList{"柜类|Cabinet|"});
        // Every line belongs to its item; the line whose size came before the name has none, the line
        // stored without a size takes the item's name and class as it is stored.
        QCOMPARE(queryRows(QStringLiteral("SELECT cplb, cpmc, gg FROM %1 WHERE cpbh = '%2' ORDER BY id")
                               .arg(t.lines, code)),
                 (QStringList{"||10*10", "柜类|Cabinet|NULL"}));
        // No line anywhere in the table is left with a null or empty code.
        QCOMPARE(MasterDataFixture::count(
                     QStringLiteral("SELECT * FROM %1 WHERE IFNULL(cpbh, '') = ''").arg(t.lines)),
                 0);
        QCOMPARE(m_f->codeBox()->text(), code); // the new item is current
        QCOMPARE(lines->control()->recordCount(), 2);
        QVERIFY(lines->columnChoices(1).contains("teak")); // the material list learns at confirm
        // The new class joins the class box's list at confirm, and the box is locked again in
        // browse.
        QVERIFY(m_f->classBox()->findText("柜类") >= 0);
        QVERIFY(!m_f->classBox()->isEnabled());
    }

    void cancelOfAnAddRemovesItsLines_data() { bothCatalogues_data(); }
    void cancelOfAnAddRemovesItsLines() {
        QFETCH(QString, window);
        const Tables t = tablesOf(window);
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open(window));
        // Counted before the add, so the cancel must bring the table back to exactly this many
        // lines.
        const int before = MasterDataFixture::count(QStringLiteral("SELECT * FROM %1").arg(t.lines));
        w->pressAdd();
        grid::BoundGrid* lines = m_f->grid("TDBGrid1");
        MasterDataFixture::typeCell(lines, 0, "gg", "1*1");
        MasterDataFixture::typeCell(lines, 1, "gg", "2*2"); // the first line is written on leaving it
        w->pressCancel();
        QVERIFY(!w->isChanging());
        QCOMPARE(MasterDataFixture::count(QStringLiteral("SELECT * FROM %1").arg(t.lines)), before);
        // After the cancel the window is back on the first item and shows its two lines.
        QCOMPARE(m_f->codeBox()->text(), t.letter + "0001");
        QCOMPARE(lines->control()->recordCount(), 2);
    }

    // Another program that took the same code keeps its lines when this entry is cancelled.
    void cancelRemovesOnlyTheLinesTypedHere() {
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open("yy_cpbj"));
        w->pressAdd();
        grid::BoundGrid* lines = m_f->grid("TDBGrid1");
        MasterDataFixture::typeCell(lines, 0, "gg", "1*1");
        MasterDataFixture::typeCell(lines, 1, "gg", "2*2");
        db::exec("INSERT INTO yy_bzdj (cpbh, cpmc) VALUES ('P0003', 'Elsewhere')");
        db::exec("INSERT INTO yy_bzdj_b (cpbh, cpmc, gg) VALUES ('P0003', 'Elsewhere', '9*9')");
        w->pressCancel();
        QVERIFY(!w->isChanging());
        // Only the other program's 9*9 line is left under P0003; the 1*1 line written here is
        // gone.
        QCOMPARE(MasterDataFixture::count("SELECT * FROM yy_bzdj_b WHERE cpbh = 'P0003'"), 1);
        QCOMPARE(MasterDataFixture::value("SELECT gg FROM yy_bzdj_b WHERE cpbh = 'P0003'"), "9*9");
    }

    // The confirm of an edit writes the new name and class into both of P0001's lines as well as
    // its header.
    void editRelabelsEveryLine() {
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open("yy_cpbj"));
        w->pressEdit();
        m_f->nameBox()->setText("Desk");
        m_f->classBox()->setEditText("台类");
        w->pressConfirm();
        QCOMPARE(MasterDataFixture::count(
                     "SELECT * FROM yy_bzdj_b WHERE cpbh = 'P0001' AND cpmc = 'Desk' AND cplb = '台类'"),
                 2);
        // An edit that is cancelled leaves header and lines alone.
        w->pressEdit();
        m_f->nameBox()->setText("Other");
        w->pressCancel();
        QCOMPARE(MasterDataFixture::value("SELECT cpmc FROM yy_bzdj WHERE cpbh = 'P0001'"), "Desk");
        QCOMPARE(m_f->nameBox()->text(), "Desk");
    }

    // However the operator leaves a changed line, the blank new row included, it is written then: a
    // cancel of the edit keeps it.
    void leftLineIsWritten_data() { leavingRows(); }
    // Rows come from leavingRows: the line to change, how it is left, and where to.
    void leftLineIsWritten() {
        QFETCH(int, line);
        QFETCH(QString, how);
        QFETCH(int, target);
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open("yy_cpbj"));
        grid::BoundGrid* lines = m_f->grid("TDBGrid1");
        // The line's size is read before the edit so the changed line can be found by size after
        // the cancel.
        const QString size = lines->control()->valueAt(line, "gg").toString();
        w->pressEdit();
        QVERIFY(startTyping(lines, line, "KCSX", "11"));
        leaveTyping(lines, how, target);
        w->pressCancel();
        QVERIFY(!w->isChanging());
        // The value typed into the stock cell survives the cancel because leaving the line wrote
        // it.
        QCOMPARE(
            MasterDataFixture::value("SELECT kcsx FROM yy_bzdj_b WHERE cpbh = 'P0001' AND gg = ?", {size}),
            "11");
        // P0001 still has its two lines, so leaving the line added none and deleted none.
        QCOMPARE(MasterDataFixture::count("SELECT * FROM yy_bzdj_b WHERE cpbh = 'P0001'"), 2);
    }

    void deleteAsksAndTakesTheLines_data() { bothCatalogues_data(); }
    void deleteAsksAndTakesTheLines() {
        QFETCH(QString, window);
        const Tables t = tablesOf(window);
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open(window));
        // The first question is answered No and the second Yes.
        m_f->prompter.answers << ui::Answer::No << ui::Answer::Yes;
        w->pressDelete();
        QCOMPARE(m_f->prompter.last().text, "是否真的删除当前记录 ？");
        // The No leaves every item stored: two products, one raw material.
        QCOMPARE(MasterDataFixture::count(QStringLiteral("SELECT * FROM %1").arg(t.header)),
                 window == "yy_cpbj" ? 2 : 1);
        // Answered Yes, the delete takes the first item and every line stored under its code.
        w->pressDelete();
        QCOMPARE(MasterDataFixture::count(QStringLiteral("SELECT * FROM %1 WHERE cpbh = ?").arg(t.lines),
                                          {t.letter + "0001"}),
                 0);
        QCOMPARE(MasterDataFixture::count(QStringLiteral("SELECT * FROM %1").arg(t.header)),
                 window == "yy_cpbj" ? 1 : 0);
        // Nothing to delete: no question.
        if (window != "yy_cpbj") {
            const auto asked = m_f->prompter.messages.size();
            w->pressDelete();
            w->pressEdit();
            QCOMPARE(m_f->prompter.messages.size(), asked);
            QVERIFY(!w->isChanging());
        }
    }

    // The copy is renamed before its confirm: the copied lines, stored under the new code as the copy
    // begins, keep the class and name the copy gave them; a line typed during the copy takes the new name.
    void copyTakesItsColumns_data() {
        // copied is a select list whose values must match between the source's lines and the
        // copy's; notCopied is an expression that must read empty on the copy; copiedClassAndName
        // is the class and name of each copied line as queryRows renders them.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("notCopied");
        QTest::addColumn<QString>("copiedClassAndName");
        QTest::newRow("products") << "yy_cpbj"
                                  << "gg, caizh, IFNULL(yanse, '') AS yanse, dw, kcsx, kcxx, dj"
                                  << "IFNULL(gys_dj, '') AS gys_dj"
                                  << "桌类|Table";
        QTest::newRow("raw materials") << "sYs_YlMC"
                                       << "gg, IFNULL(gys_bizh, '') AS b, gys_dj, jmdj, jkdj"
                                       << "IFNULL(caizh, '') || IFNULL(dw, '') AS rest"
                                       << "NULL|NULL";
    }
    void copyTakesItsColumns() {
        QFETCH(QString, window);
        QFETCH(QString, copied);
        QFETCH(QString, notCopied);
        QFETCH(QString, copiedClassAndName);
        const Tables t = tablesOf(window);
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open(window));
        const QString source = t.letter + "0001";
        const QString code = t.letter + (window == "yy_cpbj" ? "0003" : "0002");
        // The copy starts from the first item, which the window shows on opening.
        w->copyItem();
        QVERIFY(w->isChanging());
        QCOMPARE(m_f->codeBox()->text(), code);
        QCOMPARE(m_f->nameBox()->text(), window == "yy_cpbj" ? "Table" : "Board");
        // The two copied lines are already stored under the new code while the copy is still open,
        // and none is stored without a code.
        QCOMPARE(
            MasterDataFixture::count(QStringLiteral("SELECT * FROM %1 WHERE cpbh = ?").arg(t.lines), {code}),
            2);
        QCOMPARE(MasterDataFixture::count(
                     QStringLiteral("SELECT * FROM %1 WHERE IFNULL(cpbh, '') = ''").arg(t.lines)),
                 0);
        QCOMPARE(m_f->grid("TDBGrid1")->control()->recordCount(), 2);
        m_f->nameBox()->setText("Copy");
        // Row 2 is the first row after the two copied lines, so this line is typed during the
        // copy.
        MasterDataFixture::typeCell(m_f->grid("TDBGrid1"), 2, "gg", "7*7");
        w->pressConfirm();
        QCOMPARE(MasterDataFixture::value(QStringLiteral("SELECT cpmc FROM %1 WHERE cpbh = ?").arg(t.header),
                                          {code}),
                 "Copy");
        // The two copied lines keep the class and name they were stored with; only the typed line
        // takes the new name.
        QCOMPARE(
            queryRows(
                QStringLiteral("SELECT cplb, cpmc FROM %1 WHERE cpbh = '%2' ORDER BY id").arg(t.lines, code)),
            (QStringList{copiedClassAndName, copiedClassAndName,
                         (window == "yy_cpbj" ? "桌类" : "板材") + QStringLiteral("|Copy")}));
        // Excluding 7*7 leaves just the copied lines; with ORDER BY id, row i of the copy is
        // compared with row i of the source.
        const QString columns = QStringLiteral("SELECT %1 FROM %2 WHERE cpbh = ? AND gg <> '7*7' ORDER BY id")
                                    .arg(copied, t.lines);
        const db::RecordSet from = db::query(columns, {source});
        const db::RecordSet to = db::query(columns, {code});
        QCOMPARE(to.recordCount(), 2);
        // vbText compares each pair of values as text rather than by stored type.
        for (int i = 0; i < 2; ++i)
            for (const QString& column : from.columns())
                QCOMPARE(db::vbText(to.valueAt(i, column)), db::vbText(from.valueAt(i, column)));
        // The columns left out of the copy read empty on the new code's line.
        QCOMPARE(MasterDataFixture::value(
                     QStringLiteral("SELECT %1 FROM %2 WHERE cpbh = ?").arg(notCopied, t.lines), {code}),
                 QString());
        QCOMPARE(m_f->grid("TDBGrid1")->control()->recordCount(), 3);
    }

    // The copy starts from what the boxes show: a class picked in browse, only shown on the item shown,
    // goes into the new item; on an empty list the copy adds an item.
    void copyStartsFromWhatTheBoxesShow_data() {
        // pickedClass is empty when nothing is typed into the class box in browse.
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QString>("pickedClass"); // typed into the class box in browse
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("stored"); // the new item's class, name and remark
        QTest::addColumn<int>("lines");      // the new item's
        QTest::newRow("products, the stored class") << "yy_cpbj" << false << ""
                                                    << "P0003"
                                                    << "桌类|Table|" << 2;
        // The class typed with spaces around it is stored without them, and the copy keeps the
        // source's name and remark.
        QTest::newRow("raw materials, a class typed in browse") << "sYs_YlMC" << false << " 木料 "
                                                                << "Y0002"
                                                                << "木料|Board|进口" << 2;
        // With both tables emptied, the copy has nothing to copy: it adds the kind's first code
        // with no lines.
        QTest::newRow("raw materials, an empty list") << "sYs_YlMC" << true << ""
                                                      << "Y0001"
                                                      << "||" << 0;
        QTest::newRow("products, an empty list and a class typed") << "yy_cpbj" << true << "柜类"
                                                                   << "P0001"
                                                                   << "柜类||" << 0;
    }
    void copyStartsFromWhatTheBoxesShow() {
        QFETCH(QString, window);
        QFETCH(bool, emptyList);
        QFETCH(QString, pickedClass);
        QFETCH(QString, code);
        QFETCH(QString, stored);
        QFETCH(int, lines);
        const Tables t = tablesOf(window);
        // Lines and headers are both deleted before the window opens, so it opens on an empty
        // list.
        if (emptyList) {
            db::exec(QStringLiteral("DELETE FROM %1").arg(t.lines));
            db::exec(QStringLiteral("DELETE FROM %1").arg(t.header));
        }
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open(window));
        if (!pickedClass.isEmpty())
            m_f->classBox()->setEditText(pickedClass);
        m_f->click("CMd_LC");
        QVERIFY(w->isChanging());
        QCOMPARE(m_f->codeBox()->text(), code);
        // The class box shows the first field of the expected stored row: the class picked in
        // browse, or the source's class when none was picked.
        QCOMPARE(m_f->classBox()->currentText(), stored.section(u'|', 0, 0));
        QCOMPARE(m_f->grid("TDBGrid1")->control()->recordCount(), lines);
        w->pressConfirm();
        QVERIFY(!w->isChanging());
        QCOMPARE(
            queryRows(
                QStringLiteral("SELECT cplb, cpmc, beizhu FROM %1 WHERE cpbh = '%2'").arg(t.header, code)),
            QStringList{stored});
        QCOMPARE(
            MasterDataFixture::count(QStringLiteral("SELECT * FROM %1 WHERE cpbh = ?").arg(t.lines), {code}),
            lines);
        // The item shown keeps its stored class.
        if (!emptyList)
            QCOMPARE(
                MasterDataFixture::value(QStringLiteral("SELECT cplb FROM %1 WHERE cpbh = ?").arg(t.header),
                                         {t.letter + "0001"}),
                window == "yy_cpbj" ? "桌类" : "板材");
    }

    // A cancelled copy takes its copied lines with it; the next copy gets the same code and only its own.
    void cancelledCopyLeavesNoLine_data() { bothCatalogues_data(); }
    void cancelledCopyLeavesNoLine() {
        QFETCH(QString, window);
        const Tables t = tablesOf(window);
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open(window));
        const QString allLines = QStringLiteral("SELECT * FROM %1").arg(t.lines);
        const int before = MasterDataFixture::count(allLines);
        w->copyItem();
        const QString code = m_f->codeBox()->text();
        // Rows 2 and 3 come after the two copied lines; moving to row 3 writes the 3*3 line.
        MasterDataFixture::typeCell(m_f->grid("TDBGrid1"), 2, "gg", "3*3");
        MasterDataFixture::typeCell(m_f->grid("TDBGrid1"), 3, "gg", "4*4");
        // Three more lines are stored: the two copies and the 3*3 line; the 4*4 line is not yet
        // written.
        QCOMPARE(MasterDataFixture::count(allLines), before + 3);
        w->pressCancel();
        // The cancel removes all three lines, so the code is free again.
        QCOMPARE(MasterDataFixture::count(allLines), before);
        w->copyItem();
        QCOMPARE(m_f->codeBox()->text(), code);
        w->pressConfirm();
        // The second copy stores only its own two lines under the reused code.
        QCOMPARE(MasterDataFixture::count(allLines), before + 2);
        QCOMPARE(
            MasterDataFixture::count(QStringLiteral("SELECT * FROM %1 WHERE cpbh = ?").arg(t.lines), {code}),
            2);
    }

    void failedConfirmKeepsTheChange() {
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open("yy_cpbj"));
        w->pressAdd();
        m_f->nameBox()->setText("Bench");
        // Another process takes the code meanwhile: the index refuses the second one.
        db::exec("INSERT INTO yy_bzdj (cpbh, cpmc) VALUES ('P0003', 'Elsewhere')");
        // The confirm is refused: the window stays in change mode and shows a message with no
        // icon.
        w->pressConfirm();
        QVERIFY(w->isChanging());
        QCOMPARE(m_f->prompter.last().icon, ui::Icon::None);
        QCOMPARE(MasterDataFixture::count("SELECT * FROM yy_bzdj WHERE cpmc = 'Bench'"), 0);
        QCOMPARE(m_f->nameBox()->text(), "Bench");
        // The cancel keeps the other process's item under P0003.
        w->pressCancel();
        QCOMPARE(MasterDataFixture::value("SELECT cpmc FROM yy_bzdj WHERE cpbh = 'P0003'"), "Elsewhere");
    }

    void searchListsByName() {
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open("yy_cpbj"));
        auto* search = w->findChild<QLineEdit*>("Text1");
        // Typing filters the list by name: with ab, only Table matches.
        QTest::keyClicks(search, "ab");
        QCOMPARE(w->records()->recordCount(), 1);
        QCOMPARE(m_f->nameBox()->text(), "Table");
        // abx matches no name, so the list is empty.
        QTest::keyClicks(search, "x");
        QCOMPARE(w->records()->recordCount(), 0);
        // An empty search lists every named item, sorted by name, so Chair and its one line come
        // first.
        search->clear();
        // All named items, in name order.
        QCOMPARE(w->records()->recordCount(), 2);
        QCOMPARE(m_f->nameBox()->text(), "Chair");
        QCOMPARE(m_f->codeBox()->text(), "P0002");
        QCOMPARE(m_f->grid("TDBGrid1")->control()->recordCount(), 1);
        // A text holding LIKE's special characters lists nothing.
        search->setText("100%_[");
        QCOMPARE(w->records()->recordCount(), 0);
        search->setText(QString(17000, u'餐')); // past the length of a LIKE pattern: found nothing
        QCOMPARE(w->records()->recordCount(), 0);
        // No search, whatever its text, raised a message.
        QVERIFY(m_f->prompter.messages.isEmpty());
    }

    void printSetsItsOwnTexts() {
        QList<report::PageSet> prints;
        m_f->prompter.onPreview = [&](const QString&, const report::PageSet& pages) { prints << pages; };
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open("sYs_YlMC"));
        // Raw materials are printed first, so captions and pages come in that order.
        w->print();
        w = qobject_cast<CatalogueWindow*>(m_f->open("yy_cpbj"));
        w->print();
        QCOMPARE(m_f->prompter.previewCaptions, (QStringList{"原 材 料 资 料 统 计 表", "产品资料统计表"}));
        QCOMPARE(prints.size(), 2);
        const report::Page& material = prints.at(0).page(0);
        QCOMPARE(material.texts("L_BT"), QStringList{"原 材 料 资 料 统 计 表"});
        QCOMPARE(material.texts("L_CpMc"), QStringList{"物料名称"});
        QCOMPARE(material.texts("L_caizh"), QStringList{"材质"});
        // The name column repeats Board once for each of the raw material's two lines.
        QCOMPARE(material.texts("Field25"), (QStringList{"Board", "Board"}));
        const report::Page& product = prints.at(1).page(0);
        QCOMPARE(product.texts("L_BT"), QStringList{"产 品 资 料 统 计 表"});
        QCOMPARE(product.texts("L_CpMc"), QStringList{"产品名称"});
        QCOMPARE(product.texts("L_caizh"), QStringList{"木种"});
        // Grouped by class, ordered by class, name, size and material; on the page frame.
        QCOMPARE(product.texts("Field58"), (QStringList{"桌类", "椅类"}));
        QCOMPARE(product.texts("Field27"), (QStringList{"120*80", "90*60", "45*45"}));
        QCOMPARE(product.texts("l_gsmc"), QStringList{"木器厂"});
        QCOMPARE(product.texts("L_Zb"), QStringList{"王五"});
        QCOMPARE(product.texts("L_cur_Page"), QStringList{"第 1 页"});
        QCOMPARE(product.texts("Field48"), QStringList{"1"});
    }

    void printWithoutRecordIsRefused() {
        // With sys_ylmc_h emptied, the raw materials window has no item to print.
        db::exec("DELETE FROM sys_ylmc_h");
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open("sYs_YlMC"));
        w->print();
        QCOMPARE(m_f->prompter.last().text, "没有记录，不能打印！");
        // A stop message refuses the print, and no preview is opened.
        QCOMPARE(m_f->prompter.last().icon, ui::Icon::Stop);
        QVERIFY(m_f->prompter.previewCaptions.isEmpty());
    }

    void leavingTheProgramCancelsTheEntry() {
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open("yy_cpbj"));
        w->pressAdd();
        MasterDataFixture::typeCell(m_f->grid("TDBGrid1"), 0, "gg", "5*5");
        MasterDataFixture::typeCell(m_f->grid("TDBGrid1"), 1, "gg", "6*6");
        // The window refuses to close while the add is open; abandonChange then cancels it.
        QVERIFY(!w->close());
        QVERIFY(w->abandonChange());
        // The 5*5 line written during the add is deleted: the fixture's three product lines and
        // two products remain.
        QCOMPARE(MasterDataFixture::count("SELECT * FROM yy_bzdj_b"), 3);
        QCOMPARE(MasterDataFixture::count("SELECT * FROM yy_bzdj"), 2);
    }

    // Any sequence of presses keeps every line with a stored item, and the confirm of an edit leaves the
    // item's lines with its name and class.
    void randomPressesKeepLinesWithTheirItems_data() { bothCatalogues_data(); }
    void randomPressesKeepLinesWithTheirItems() {
        QFETCH(QString, window);
        const Tables t = tablesOf(window);
        auto* w = qobject_cast<CatalogueWindow*>(m_f->open(window));
        grid::BoundGrid* lines = m_f->grid("TDBGrid1");
        // The walk picks among these buttons and the actions added below, and answers questions
        // from its own random numbers.
        RandomWalk walk(w, {"Cmdadd", "Cmdedit", "CMd_LC", "Cmdcancel", "Cmddelete", "cmdnext"}, 1904);
        walk.answerAtRandom(m_f->prompter);
        int confirms = 0;
        // The mode is read before pressing OK, so only a confirm that ends an edit is checked; the
        // item's lines must then match its stored name and class.
        walk.add([&](QRandomGenerator&) {
            const bool editing = w->mode() == shell::RecordWindow::Mode::Editing;
            walk.press("CmdOK");
            if (editing && !w->isChanging()) {
                ++confirms;
                const QString code = db::vbTrim(m_f->codeBox()->text());
                QCOMPARE(
                    MasterDataFixture::count(
                        QStringLiteral("SELECT * FROM %1 b JOIN %2 h ON h.cpbh = b.cpbh WHERE b.cpbh = ? AND "
                                       "(IFNULL(b.cpmc, '') <> IFNULL(h.cpmc, '') OR IFNULL(b.cplb, '') <> "
                                       "IFNULL(h.cplb, ''))")
                            .arg(t.lines, t.header),
                        {code}),
                    0);
            }
        });
        // Every typed text is new, so a write always changes the stored value.
        int typed = 0; // a new text at every typing
        walk.add([&](QRandomGenerator& random) {
            // bounded(recordCount + 1) can pick one row past the last line: the blank row where a
            // new line begins.
            if (lines->isEditable())
                typeIntoCell(lines, int(random.bounded(lines->control()->recordCount() + 1)),
                             random.bounded(2) ? "gg" : "caizh", QStringLiteral("v%1").arg(++typed));
        });
        // Text goes into the name box only while it is not read-only, as an operator could type
        // it.
        walk.add([&](QRandomGenerator&) { // what the operator can type: locked boxes take nothing
            if (!m_f->nameBox()->isReadOnly())
                m_f->nameBox()->setText(QStringLiteral("n%1").arg(++typed));
        });
        walk.add([&](QRandomGenerator& random) {
            if (m_f->classBox()->isEnabled())
                m_f->classBox()->setEditText(QStringLiteral("c%1").arg(random.bounded(3)));
        });
        // After each of the 150 steps, outside a change, every line must carry a code stored in
        // the header table, and nothing may be left unwritten.
        walk.walk(150, [&](int) {
            if (w->isChanging())
                return;
            QCOMPARE(MasterDataFixture::count(
                         QStringLiteral("SELECT * FROM %1 WHERE cpbh IS NULL OR cpbh = '' OR cpbh NOT IN "
                                        "(SELECT cpbh FROM %2 WHERE cpbh IS NOT NULL)")
                             .arg(t.lines, t.header)),
                     0);
            QVERIFY(!w->records()->hasPendingChanges());
        });
        // At least one edit ended in a confirm, so the relabel check ran.
        QVERIFY(confirms > 0);
    }

private:
    // Created in init and deleted in cleanup for every test.
    MasterDataFixture* m_f = nullptr;
};

// Builds the test runner that runs every private slot of TestCatalogueWindow in turn.
QTEST_MAIN(TestCatalogueWindow)
#include "tst_cataloguewindow.moc"
