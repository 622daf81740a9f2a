#include "app/db/datacontrol.h"
#include "app/db/sql.h"
#include "app/grid/boundgrid.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QtTest>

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
};

QTEST_MAIN(TestGridTyping)
#include "tst_gridtyping.moc"
