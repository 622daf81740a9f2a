/*
 * Drives a BoundGrid's cell editing through real key, mouse and wheel events for tests: opening a
 * cell's editor and typing, committing, leaving the row by a click or an arrow key, picking from a
 * combo box's list and turning the wheel. QVERIFY and QCOMPARE inside these helpers return only
 * from the helper itself, so a failure does not stop the calling test unless it checks for it.
 */
#include "tests/support/gridtyping.h"

#include "app/grid/boundgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

QLineEdit* startTyping(grid::BoundGrid* grid, int row, const QString& field, const QString& text) {
    const int column = kinds::columnOf(grid->columns(), field);
    const QModelIndex index = grid->cellIndex(row, column);
    // Gives nullptr for a field that has no column or a row that has no cell.
    if (column < 0 || !index.isValid())
        return nullptr;
    // Deletes editors still queued for deletion, so findChild below cannot pick up one left from
    // an earlier edit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // editors closed before
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    if (!editor)
        return nullptr;
    // Selecting all first makes the typed text replace the cell's content rather than add to it.
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace); // clearing is typing too
    QTest::keyClicks(editor, text);
    return editor;
}

void typeIntoCell(grid::BoundGrid* grid, int row, const QString& field, const QString& text) {
    QVERIFY(startTyping(grid, row, field, text));
    grid->commitEdit();
}

void tryLeavingTyping(grid::BoundGrid* grid, const QString& how, int target) {
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    if (how == u"click") {
        // Clicks the centre of the target row's cell in the current column, so that cell must lie
        // within the viewport.
        const QModelIndex cell = grid->model()->index(target, grid->currentIndex().column());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    } else {
        // Any how other than click or Down is taken as the Up key.
        QTest::keyClick(editor, how == u"Down" ? Qt::Key_Down : Qt::Key_Up);
    }
}

void leaveTyping(grid::BoundGrid* grid, const QString& how, int target) {
    tryLeavingTyping(grid, how, target);
    // The row must end up at target, proving the edit let go of the row.
    QCOMPARE(grid->currentIndex().row(), target);
}

void leavingRows() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("target");
    // line is the row typed into and target the row the current cell must reach; with 1 as the
    // last line, row 2 is the blank new row.
    QTest::newRow("click on the blank new row") << 1 << "click" << 2;
    QTest::newRow("Down into the blank new row") << 1 << "Down" << 2;
    QTest::newRow("click on the line above") << 1 << "click" << 0;
    QTest::newRow("Up to the line above") << 1 << "Up" << 0;
    QTest::newRow("click on the line below") << 0 << "click" << 1;
    QTest::newRow("Down to the line below") << 0 << "Down" << 1;
}

void clickListItem(QComboBox* box, int item) {
    // The popup must be open for its list view to have rectangles to click.
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(item, 0)).center());
}

void turnWheel(QWidget* widget) {
    const QPointF centre = widget->rect().center();
    // An angle delta of -120 is one standard wheel notch away from the user, and sendEvent
    // delivers it at once.
    QWheelEvent step(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &step);
}
