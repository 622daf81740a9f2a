/*
 * Builds the grid of records shown beside a master-data window's boxes; the caller binds it to its
 * records and places it in its layout.
 */
#include "masterdata/windows/recordlist.h"

#include "app/grid/boundgrid.h"

#include <QHeaderView>

namespace masterdata {

grid::BoundGrid* recordList(QWidget* parent) {
    auto* list = new grid::BoundGrid(parent);
    list->setObjectName("TDBGrid3");
    list->setAccessibleName("TDBGrid3");
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setMinimumWidth(220);
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

} // namespace masterdata
