#pragma once

#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace grid {
class RecordSetModel;
}

// Pieces the statistics and movement windows share.
namespace reports::widgets {

// A button of the window's bottom row.
QPushButton* button(QWidget* parent, const char* name, const QString& caption);
// The read-only result grid TDBGrid1 over a model, rows in alternating colours.
QTableView* resultGrid(QWidget* parent, grid::RecordSetModel* model);
// The caption line over the grid.
QLabel* gridCaption(QWidget* parent, const QString& text);
// The two hint lines, Label3 over Label2, in the highlight colour.
QList<QLabel*> hints(QWidget* parent);

} // namespace reports::widgets
