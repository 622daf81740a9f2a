#pragma once

#include "app/db/statements/recordset.h"
#include "app/grid/boundgrid.h"

#include <QAbstractTableModel>

namespace grid {

// A read-only grid model over a query result. Its columns are the given ones, found in the result by
// name; a column the result lacks shows empty cells.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordSetModel(const QList<kinds::GridColumn>& columns, QObject* parent = nullptr);

    void setRecordSet(const db::RecordSet& records);
    const db::RecordSet& recordSet() const { return m_records; }
    const QList<kinds::GridColumn>& columns() const { return m_columns; }
    // The value of a column (by its index in the column list) in a row; Null where the result lacks it.
    QVariant valueAt(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<kinds::GridColumn> m_columns;
    QList<int> m_sources; // result column of each grid column, -1 when absent
    db::RecordSet m_records;
};

} // namespace grid
