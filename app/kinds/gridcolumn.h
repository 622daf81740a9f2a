#pragma once

#include <QList>
#include <QString>

namespace kinds {

// One column of a grid: the field it shows and how. A plain value, apart from the grid itself, so that a
// table of window kinds describes its grids without a widget.
struct GridColumn {
    QString field;
    QString caption;
    bool visible = true;
    bool number = false;   // shown and typed as a plain number ("General Number"); no drop-down
    bool readOnly = false; // shown but never typed into: the window fills it
};

// Index of the column over field (any case) in a column list; -1 when none.
int columnOf(const QList<GridColumn>& columns, const QString& field);

} // namespace kinds
