/*
 * Tests a grid column that offers a drop-down list of values. init builds a fresh test database
 * holding one yy_bzdj_b row, binds a DataControl to the grid's gg, caizh and dw columns, and gives
 * column 1 a list of choices; cleanup deletes these in reverse order. The tests open a cell
 * editor, type or pick a value, commit it with commitEdit and read the value back from the
 * control. Deferred deletes are flushed first so that a closed editor cannot be found in place of
 * the new one.
 */
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/grid/boundgrid.h"
#include "app/grid/listfill.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeView>
#include <QtTest>

// A grid column with a drop-down value list: the cell offers the values and takes any other text.
class TestDropDownCell : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_database = new TestDatabase;
        // Row 0's caizh holds the first of the choices set below, which lets a test check that the
        // list opens showing the stored value.
        db::exec("INSERT INTO yy_bzdj_b (cpbh, gg, caizh, dw) VALUES ('P0001', '1*2', '橡木', '张')");
        m_control = new db::DataControl;
        m_control->setQuery("yy_bzdj_b");
        m_control->refresh();
        m_grid = new grid::BoundGrid;
        // Columns map as 0 to gg, 1 to caizh and 2 to dw, so the list column at index 1 edits
        // caizh.
        m_grid->bind(m_control, {{"gg", "规格"}, {"caizh", "材质"}, {"dw", "单位"}});
        m_grid->setEditable(true);
        // The caption becomes the list's accessible name and its header, and two values give the
        // count the tests expect.
        m_grid->setColumnChoices(1, "木种", {"橡木", "松木"});
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid));
    }
    // The grid is deleted before the control it is bound to, and the database last.
    void cleanup() {
        delete m_grid;
        delete m_control;
        delete m_database;
    }

    void cellOffersTheValues() {
        QComboBox* list = open(0, 1);
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(1), "松木");
        QCOMPARE(list->accessibleName(), "木种");
        // The list drops down under its caption.
        auto* view = qobject_cast<QTreeView*>(list->view());
        QVERIFY(view && !view->isHeaderHidden());
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), "木种");
        QCOMPARE(list->currentText(), "橡木"); // the stored value shows
        list->setCurrentIndex(1);
        m_grid->commitEdit();
        QCOMPARE(m_control->valueAt(0, "caizh").toString(), "松木");
    }

    void cellTakesTextOutsideTheList() {
        QComboBox* list = open(0, 1);
        QVERIFY(list);
        // Typing "teak" should emit one cellTyping per key, four in all, with the last one
        // carrying column 1.
        QSignalSpy typing(m_grid, &grid::BoundGrid::cellTyping);
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), "teak");
        QCOMPARE(typing.size(), 4);
        QCOMPARE(typing.last().at(0).toInt(), 1);
        m_grid->commitEdit();
        QCOMPARE(m_control->valueAt(0, "caizh").toString(), "teak");
    }

    // Typed text that begins a value is stored as typed: no completion lengthens it to the value.
    void typedBeginningOfAValueStaysAsTyped() {
        QComboBox* list = open(0, 1);
        QVERIFY(list);
        list->lineEdit()->selectAll();
        // The key event carries text and no key code, as an input method sends it; a single
        // character that begins a listed value must not be completed to that value.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("松"));
        QApplication::sendEvent(list->lineEdit(), &press);
        QCOMPARE(list->currentText(), "松");
        m_grid->commitEdit();
        QCOMPARE(m_control->valueAt(0, "caizh").toString(), "松");
    }

    // The same holds for every list box of the windows that takes typed text.
    void listBoxKeepsTheTypedBeginningOfAnEntry() {
        QComboBox box;
        box.addItems({QStringLiteral("成品仓库"), QStringLiteral("admin")});
        // With the helper applied, Return neither adds "ad" as a new item (the count stays 2) nor
        // completes it to "admin".
        grid::keepTypedText(&box);
        box.setEditText({});
        QTest::keyClicks(box.lineEdit(), QStringLiteral("ad"));
        QCOMPARE(box.currentText(), "ad");
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.currentText(), "ad");
    }

    // A key typed on a cell starts its edit over the stored value, in a list cell as in a text cell.
    void typingOnTheCellReplacesItsValue_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field");
        QTest::newRow("list cell") << 1 << "caizh";
        QTest::newRow("text cell") << 2 << "dw";
    }
    void typingOnTheCellReplacesItsValue() {
        QFETCH(int, column);
        QFETCH(QString, field);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_grid->setFocus();
        // No editor is open yet, so the first key opens one; the stored value must be replaced
        // rather than extended, which gives exactly "teak".
        m_grid->setCurrentIndex(m_grid->cellIndex(0, column));
        for (const QChar c : QStringLiteral("teak")) // each key goes where the focus is, as typed keys do
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        m_grid->commitEdit();
        QCOMPARE(m_control->valueAt(0, field).toString(), "teak");
    }

    void otherColumnsKeepTheTextCell() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_grid->setCurrentIndex(m_grid->cellIndex(0, 2));
        m_grid->edit(m_grid->cellIndex(0, 2));
        // Column 2 has no choices, so its editor must be a line edit, not a combo box.
        QVERIFY(!m_grid->viewport()->findChild<QComboBox*>());
        QVERIFY(m_grid->viewport()->findChild<QLineEdit*>());
    }

    void newValuesReplaceTheOld() {
        // A second call replaces the earlier values rather than adding to them, so the list holds
        // one entry.
        m_grid->setColumnChoices(1, "木种", {"榆木"});
        QCOMPARE(m_grid->columnChoices(1), QStringList{"榆木"});
        QComboBox* list = open(0, 1);
        QVERIFY(list);
        QCOMPARE(list->count(), 1);
    }

private:
    QComboBox* open(int row, int column) {
        // Editors that have closed are deleted later; flushing first keeps an old combo box from
        // being returned by findChild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QModelIndex index = m_grid->cellIndex(row, column);
        m_grid->setCurrentIndex(index);
        m_grid->edit(index);
        // This returns null if the column's editor is not a combo box, which is why callers check
        // it with QVERIFY.
        return m_grid->viewport()->findChild<QComboBox*>();
    }

    TestDatabase* m_database = nullptr;
    ScriptedPrompter m_prompter;
    db::DataControl* m_control = nullptr;
    grid::BoundGrid* m_grid = nullptr;
};

QTEST_MAIN(TestDropDownCell)
#include "tst_dropdowncell.moc"
