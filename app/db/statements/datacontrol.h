#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

namespace db {

// An editable rowset over one table: the rows matching a condition, a current row, and the write timing
// the windows rely on. A changed or appended row is written when the control moves off it or writes its
// pending changes in one batch; a deleted row is removed at once. As an item model it feeds the grids;
// while it is editable, typing into the trailing empty row appends a record.
class DataControl : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr);

    // The rows of table matching where (an SQL condition with ? placeholders), in orderBy order.
    void setQuery(const QString& table, const QString& where = {}, const QVariantList& params = {},
                  const QString& orderBy = {});
    // Drops pending changes and reads the rows again; the first row becomes current.
    void refresh();
    const QString& table() const { return m_table; }

    int recordCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_current; }
    bool bof() const { return m_rows.isEmpty() || m_current < 0; }
    bool eof() const { return m_rows.isEmpty() || m_current >= m_rows.size(); }
    bool hasCurrent() const { return !bof() && !eof(); }

    // Moving off a pending row writes it first; if that fails the control stays where it was.
    void moveFirst() { moveTo(0); }
    void moveLast() { moveTo(recordCount() - 1); }
    void moveNext() { moveTo(m_current + 1); }
    void movePrevious() { moveTo(m_current - 1); }
    void moveTo(int row);

    const QStringList& fields() const { return m_fields; }
    int fieldIndex(const QString& field) const;
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;
    QVariant valueAt(int row, const QString& field) const;
    void setValue(const QString& field, const QVariant& value);
    void setValueAt(int row, const QString& field, const QVariant& value);

    // Fields that a new record starts with as empty text rather than Null: what a box over such a field
    // stores when the clerk leaves it untouched.
    void setEmptyTextOnNew(const QStringList& fields) { m_emptyTextOnNew = fields; }
    // Writes the current row if it is pending, then appends an empty record, written when left or batched.
    void addNew();
    // Writes the current row now if it is pending; the other rows wait.
    void update();
    // Writes every pending row now, in row order.
    void updateBatch();
    // Writes nothing: drops every pending change, appended records included, and shows the stored values.
    void cancelBatch();
    // Writes nothing: drops the pending change of the current row (an appended record goes).
    void cancelUpdate();
    // Deletes the current row from the table at once (an appended record, never written, just goes).
    void deleteCurrent();
    bool isPending(int row) const;
    // The table's id of a stored row; 0 for a row not written yet.
    qint64 rowId(int row) const { return m_rows.at(row).id; }
    bool hasPendingChanges() const;

    // What the control holds, to be put back when the transaction that wrote its rows is rolled back.
    class Checkpoint;
    Checkpoint checkpoint() const;
    void restore(const Checkpoint& checkpoint);

    // Whether the item model takes edits (a grid over the control is in a change), with a trailing add row
    // to type a new record into. An edit through the model, from a view's editor or from a tool that
    // works the program from outside, changes only the row the control stands on (on the add row it
    // appends a record): moving writes the row left, and that is for the view to ask of the control.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    // Fields the item model takes edits into: those a grid over it lets the clerk type into (shown and
    // not read-only). An edit of any other field is refused however it arrives (a view's editor, a tool
    // working the program from outside), and the model does not offer it. Until this is set every field
    // takes edits.
    void setEditableFields(const QStringList& fields) { m_editableFields = fields; }
    // Fields the item model takes numbers into: a text set into one is read as the number a clerk means
    // by it (plainNumber), a blank text as no number; any other text is refused (numberRefused) and the
    // field keeps its value.
    void setNumberFields(const QStringList& fields);
    // A rule each pending row must pass before it is written: it raises DbError to refuse the row, which
    // stays pending with nothing written, the control where it was.
    void setWriteCheck(std::function<void(int row)> check);
    // Whether the control writes its pending rows; it does unless told otherwise. A record window's
    // records are written only while adding or editing: in browse a bound box stores nothing into them, and a
    // row pending however it came to be is refused where it would be written, as a write check refuses
    // it.
    void setWritable(bool writable) { m_writable = writable; }
    bool isWritable() const { return m_writable; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

signals:
    // The current row changed, or the values shown for it did (a re-read, a cancel).
    void currentChanged();
    // A value of the row changed through the model or setValue.
    void valueChanged(int row, const QString& field);
    // A pending row is about to be written; values set now are written with it.
    void aboutToWrite(int row);
    // A row has been written; rowId() names it in the table from now on.
    void rowWritten(int row);
    // A text set into a number field through the item model was no number; nothing changed.
    void numberRefused(const QModelIndex& index, const QString& text);

private:
    enum class RowState { Clean, Modified, Appended };
    struct Row {
        qint64 id = 0;
        QVariantList values;
        QVariantList stored;
        RowState state = RowState::Clean;
    };

public:
    class Checkpoint {
        friend class DataControl;
        QList<Row> rows;
        int current = -1;
    };

private:
    void readFields();
    // Whether the item model takes an edit of the field in column.
    bool takesEdits(int column) const;
    void writeRow(int row);
    int requireField(const QString& field) const;
    void setCurrent(int row);

    QString m_table;
    QString m_where;
    QVariantList m_params;
    QString m_orderBy;
    QStringList m_fields;
    QStringList m_emptyTextOnNew;
    QList<Row> m_rows;
    QHash<int, QString> m_captions;
    int m_current = -1;
    bool m_editable = false;
    bool m_writable = true;
    std::optional<QStringList> m_editableFields;
    QStringList m_numberFields;
    std::function<void(int)> m_writeCheck;
};

// Writes values into fields of a row (a row past the end is none).
void stampRow(DataControl& control, int row, const QList<std::pair<QString, QVariant>>& values);

} // namespace db
