/*
 * Holds a query's result as columns and rows with a cursor over them; value and text read the
 * cursor's row through valueAt, which finds the column by name in any case and raises DbError for
 * an unknown name or a position off the rows.
 */
#include "app/db/statements/recordset.h"

#include "app/db/statements/dberror.h"
#include "app/db/statements/vbtext.h"

#include <QCoreApplication>

namespace db {

RecordSet::RecordSet(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

void RecordSet::moveNext() {
    // Stops one past the last row, where eof() holds and value raises.
    if (m_position < m_rows.size())
        ++m_position;
}

void RecordSet::movePrevious() {
    // Stops at -1, where bof() holds.
    if (m_position >= 0)
        --m_position;
}

int RecordSet::columnIndex(const QString& column) const {
    for (int i = 0; i < m_columns.size(); ++i) {
        // Of two columns with the same name, the first one wins.
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant RecordSet::valueAt(int row, const QString& column) const {
    const int index = columnIndex(column);
    if (index < 0)
        throw DbError(tr("找不到字段 %1").arg(column));
    if (row < 0 || row >= m_rows.size())
        throw DbError(tr("当前记录不存在"));
    return m_rows.at(row).at(index);
}

QVariant RecordSet::value(const QString& column) const {
    return valueAt(m_position, column);
}

QString RecordSet::text(const QString& column) const {
    return vbText(value(column));
}

} // namespace db
