#include "tests/support/gridtyping.h"

#include "app/grid/boundgrid.h"

#include <QLineEdit>
#include <QtTest>

void typeIntoCell(grid::BoundGrid* grid, int row, const QString& field, const QString& text) {
    const int column = grid::columnOf(grid->columns(), field);
    QVERIFY(column >= 0);
    const QModelIndex index = grid->cellIndex(row, column);
    QVERIFY(index.isValid());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // editors closed before
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace); // clearing is typing too
    QTest::keyClicks(editor, text);
    grid->commitEdit();
}
