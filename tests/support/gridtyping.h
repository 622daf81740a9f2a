#pragma once

#include <QString>

namespace grid {
class BoundGrid;
}

// Types text into a cell of a bound grid (its plain or drop-down editor; ASCII only, as the test
// keyboard types) and leaves the cell, as the operator would.
void typeIntoCell(grid::BoundGrid* grid, int row, const QString& field, const QString& text);
