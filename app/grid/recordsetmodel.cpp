/*
 * Maps a fixed list of grid columns onto a query result. setRecordSet finds each column's field in
 * the result, and valueAt and data read cells through that mapping, with data showing them as text
 * through db::vbText.
 */
#include "app/grid/recordsetmodel.h"

#include "app/db/statements/vbtext.h"

namespace grid {

RecordSetModel::RecordSetModel(const QList<kinds::GridColumn>& columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns) {
    // Each column starts unmapped, so m_sources holds one entry per column before any result is
    // set.
    for (int i = 0; i < columns.size(); ++i)
        m_sources << -1;
}

void RecordSetModel::setRecordSet(const db::RecordSet& records) {
    beginResetModel();
    m_records = records;
    // The mapping is worked out again for each new result inside the reset, so views never pair
    // old indices with new rows.
    for (int i = 0; i < m_columns.size(); ++i)
        m_sources[i] = records.columnIndex(m_columns.at(i).field);
    endResetModel();
}

QVariant RecordSetModel::valueAt(int row, int column) const {
    // Indices out of range and unmapped columns give a null QVariant rather than failing.
    if (row < 0 || row >= m_records.recordCount() || column < 0 || column >= m_columns.size() ||
        m_sources.at(column) < 0)
        return {};
    return m_records.row(row).at(m_sources.at(column));
}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_records.recordCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return db::vbText(valueAt(index.row(), index.column()));
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace grid
