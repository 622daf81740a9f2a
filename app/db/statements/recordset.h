#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace db {

// A static copy of a query's result: every row read at once, an exact count, a current position with
// BOF and EOF, and fields found by name in any case.
class RecordSet {
public:
    RecordSet() = default;
    RecordSet(QStringList columns, QList<QVariantList> rows);

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool bof() const { return m_rows.isEmpty() || m_position < 0; }
    bool eof() const { return m_rows.isEmpty() || m_position >= m_rows.size(); }
    int position() const { return m_position; }

    void moveFirst() { m_position = 0; }
    void moveLast() { m_position = int(m_rows.size()) - 1; }
    void moveNext();
    void movePrevious();

    const QStringList& columns() const { return m_columns; }
    // -1 when the result has no such column.
    int columnIndex(const QString& column) const;
    // The current row's value; raises DbError when there is no current row or no such column.
    QVariant value(const QString& column) const;
    // The current row's value as text: Null reads as the empty text.
    QString text(const QString& column) const;
    QVariant valueAt(int row, const QString& column) const;
    const QVariantList& row(int index) const { return m_rows.at(index); }

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_position = 0;
};

} // namespace db
