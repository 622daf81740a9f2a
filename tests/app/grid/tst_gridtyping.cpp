#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/grid/boundgrid.h"
#include "tests/support/gridtyping.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

namespace {

// A stored line of 'Table' whose quantity is an SQL value, in a grid of its name and quantity.
struct QuantityLine {
    explicit QuantityLine(const QString& quantity) {
        db::exec("INSERT INTO ck_cprk_b (rkdh, cpmc, sl) VALUES ('R1', 'Table', " + quantity + ")");
        control.setQuery("ck_cprk_b", "rkdh = ?", {"R1"});
        control.refresh();
        grid.bind(&control, {{"cpmc", "名称"}, {"sl", "数量", true, true}});
        grid.setEditable(true);
        grid.show();
    }

    // The quantity cell's editor, opened as a click opens it.
    QLineEdit* openQuantity() {
        const QModelIndex cell = grid.cellIndex(0, 1);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        return grid.viewport()->findChild<QLineEdit*>();
    }

    TestDatabase database;
    ScriptedPrompter prompter;
    db::DataControl control;
    grid::BoundGrid grid;
};

} // namespace

// Lines typed at the keyboard, cell after cell with Tab, row after row through the add row.
class TestGridTyping : public QObject {
    Q_OBJECT
private slots:
    void tabbingOnFromTheLastCellStartsTheNextLine() {
        TestDatabase database;
        ScriptedPrompter prompter;
        db::DataControl control;
        control.setQuery("yy_bzdj_b", "cpbh = ?", {"P0001"});
        control.refresh();
        grid::BoundGrid grid;
        grid.bind(&control, {{"gg", "规格"}, {"caizh", "材质"}, {"yanse", "颜色"}});
        grid.setEditable(true);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        grid.setCurrentIndex(grid.cellIndex(0, 0));
        const auto typeLine = [&](const QStringList& cells) {
            for (const QString& text : cells) {
                for (const QChar c : text) // each key goes where the focus is, as typed keys do
                    QTest::keyClicks(QApplication::focusWidget(), QString(c));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
        };
        typeLine({"1*2", "oak", "white"});
        typeLine({"3*4", "pine", "black"});
        QCOMPARE(control.recordCount(), 2);
        QCOMPARE(control.valueAt(0, "gg").toString(), "1*2");
        QCOMPARE(control.valueAt(0, "yanse").toString(), "white");
        QCOMPARE(control.valueAt(1, "gg").toString(), "3*4");
        QCOMPARE(control.valueAt(1, "caizh").toString(), "pine");
        QCOMPARE(control.valueAt(1, "yanse").toString(), "black");
    }

    // The lines of the raw-material windows keep the item code in a column they do not show: a key
    // typed on an entered row goes to the first column shown, never into the hidden code.
    void keysNeverReachAHiddenColumn() {
        TestDatabase database;
        ScriptedPrompter prompter;
        db::exec("INSERT INTO ck_ylrk_b (cpbh, cpmc, dw, rkdh) VALUES ('Y0001', 'board', 'pc', 'L1')");
        db::DataControl control;
        control.setQuery("ck_ylrk_b", "rkdh = ?", {"L1"});
        control.refresh();
        grid::BoundGrid grid;
        grid.bind(&control, {{"cpbh", "code", false}, {"cpmc", "name"}, {"dw", "unit"}});
        grid.setEditable(true);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        QCOMPARE(grid.currentColumn(), 1);
        grid.edit(grid.cellIndex(0, 0));
        QVERIFY(!grid.viewport()->findChild<QLineEdit*>());
        for (const QChar c : QStringLiteral("100"))
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        grid.commitEdit();
        QCOMPARE(control.valueAt(0, "cpbh").toString(), "Y0001");
        QCOMPARE(control.valueAt(0, "cpmc").toString(), "100");
    }

    // Characters typed into a number cell one at a time, as keys or as an input method commits them, make
    // a number: one that would make anything else is not taken, and quietly, as a number box refuses a
    // letter.
    void numberCellTakesTheKeysOfANumber_data() {
        QTest::addColumn<bool>("inputMethod");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("stored");
        QTest::newRow("a fraction") << false << "12.5" << 12.5;
        QTest::newRow("a negative number") << false << "-3" << -3.0;
        QTest::newRow("a thousands separator is passed over") << false << "1,000" << 1000.0;
        QTest::newRow("letters are passed over") << false << "NaN" << 7.0;
        QTest::newRow("an exponent's letter is passed over") << false << "1e5" << 15.0;
        QTest::newRow("full-width, by an input method") << true << QStringLiteral("－１，２．５") << -12.5;
        QTest::newRow("letters, by an input method") << true << QStringLiteral("NaN") << 7.0;
    }

    void numberCellTakesTheKeysOfANumber() {
        QFETCH(bool, inputMethod);
        QFETCH(QString, keys);
        QFETCH(double, stored);
        QuantityLine line("7");
        QVERIFY(QTest::qWaitForWindowExposed(&line.grid));
        if (inputMethod) {
            QLineEdit* editor = line.openQuantity();
            QVERIFY(editor);
            editor->selectAll(); // as a cell opens: what is committed first replaces the quantity
            for (const QChar c : keys) {
                QInputMethodEvent commit;
                commit.setCommitString(c);
                QCoreApplication::sendEvent(editor, &commit);
            }
            line.grid.commitEdit();
        } else {
            typeIntoCell(&line.grid, 0, "sl", keys);
        }
        line.control.updateBatch();
        QCOMPARE(db::query("SELECT sl FROM ck_cprk_b").value("sl").toDouble(), stored);
        QCoreApplication::processEvents();
        QVERIFY(line.prompter.messages.isEmpty());
    }

    // A stored quantity opens in a form the editor takes back: a number a clerk could type in plain digits,
    // anything else as it stands. Opening and leaving it with Enter, the clerk typing nothing, neither
    // refuses it nor writes it.
    void storedQuantityOpensAsItIsKept_data() {
        QTest::addColumn<QString>("stored"); // an SQL value
        QTest::addColumn<QString>("shown");
        QTest::newRow("a small fraction") << "0.00001"
                                          << "0.00001";
        QTest::newRow("tinier than a posting keeps") << "1e-7"
                                                     << "1e-07";
        QTest::newRow("beyond any stock") << "9e15"
                                          << "9e+15";
        QTest::newRow("a text that is no number") << "'12abc'"
                                                  << "12abc";
        QTest::newRow("infinity") << "9e999"
                                  << "inf";
    }

    void storedQuantityOpensAsItIsKept() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QuantityLine line(stored);
        const QVariant before = db::query("SELECT sl FROM ck_cprk_b").value("sl");
        QVERIFY(QTest::qWaitForWindowExposed(&line.grid));
        QLineEdit* editor = line.openQuantity();
        QVERIFY(editor);
        QCOMPARE(editor->text(), shown);
        const QPointer<QLineEdit> open(editor);
        QTest::keyClick(editor, Qt::Key_Return); // the cell closes, taking its text back
        QTRY_VERIFY(!open);
        QCoreApplication::processEvents();
        QVERIFY(line.prompter.messages.isEmpty());
        QVERIFY(!line.control.hasPendingChanges());
        QCOMPARE(db::query("SELECT sl FROM ck_cprk_b").value("sl"), before);
    }
};

QTEST_MAIN(TestGridTyping)
#include "tst_gridtyping.moc"
