#pragma once

class QWidget;

namespace grid {
class BoundGrid;
}

namespace masterdata {

// The list of the records beside a master-data window's boxes, TDBGrid3: whole rows are chosen and the
// last column takes the spare width.
grid::BoundGrid* recordList(QWidget* parent);

} // namespace masterdata
