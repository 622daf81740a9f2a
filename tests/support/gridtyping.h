#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;
namespace grid {
class BoundGrid;
}

// Types text into a cell of a bound grid (its plain or drop-down editor; ASCII only, as the test
// keyboard types) and leaves the cell, as the operator would.
void typeIntoCell(grid::BoundGrid* grid, int row, const QString& field, const QString& text);
// Types text into a cell and leaves its editor open; null when the cell takes no typing.
QLineEdit* startTyping(grid::BoundGrid* grid, int row, const QString& field, const QString& text);
// Leaves the cell being typed for another row as the operator does: "click" on the same column of row
// target, or the key "Down" or "Up" pressed in the cell.
void leaveTyping(grid::BoundGrid* grid, const QString& how, int target);
// The same, without requiring that the grid arrives there.
void tryLeavingTyping(grid::BoundGrid* grid, const QString& how, int target);
// The ways of leaving line 0 or 1 of a two-line grid, the blank new row included, as the columns "line",
// "how" and "target" of a data table.
void leavingRows();
// Opens a list box's drop-down and clicks one of its items, as the operator picks with the mouse.
void clickListItem(QComboBox* box, int item);
// One step of the mouse wheel, turned towards the clerk, over a widget.
void turnWheel(QWidget* widget);
