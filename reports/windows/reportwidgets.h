#pragma once

#include <QString>

class QAbstractItemModel;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QTableView;
class QWidget;

namespace reports {
class FilterBoxes;
}

// Controls and arrangement the statistics and movement windows share.
namespace reports::widgets {

// Names and captions the window, which is deleted when it closes.
void setUpWindow(QWidget* window, const QString& name, const QString& caption);

// The read-only result grid TDBGrid1 over a model, rows in alternating colours.
QTableView* resultGrid(QWidget* parent, QAbstractItemModel* model);
// The caption line over the grid.
QLabel* gridCaption(QWidget* parent, const QString& text);
// The frame Frame1 that holds the filter lists.
QGroupBox* filterFrame(QWidget* parent);
// Puts a filter list with its label into a column pair (label, list) of the frame's grid; the list takes
// the spare width.
void placeFilter(QGridLayout* boxes, const FilterBoxes* filters, int index, int row, int column);
// The bottom row, which starts with the two hint lines, Label3 over Label2, in the highlight colour; the
// buttons follow at its right end.
QHBoxLayout* bottomRow(QWidget* parent);
// Stacks the caption, the grid (which takes the spare height), the filter frame and the bottom row.
void stack(QWidget* window, QLabel* caption, QTableView* grid, QWidget* frame, QLayout* bottom);

} // namespace reports::widgets
