/*
 * Keeps one table's rows in memory as a Qt table model, each row holding its id, its current
 * values, the values last read or written, and whether it is clean, modified or appended. setQuery
 * only stores the table, condition and order, so refresh must follow before any row exists. Edits
 * through setValueAt or setData change only the in-memory row; moving off it, adding, update or
 * updateBatch send it through writeRow, which builds the INSERT or UPDATE from the fields that
 * differ. When editable, the model shows one extra empty row past the last record, and typing into
 * it appends a record.
 */
#include "app/db/statements/datacontrol.h"

#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"

#include <QCoreApplication>

namespace db {

DataControl::DataControl(QObject* parent) : QAbstractTableModel(parent) {}

void DataControl::setQuery(const QString& table, const QString& where, const QVariantList& params,
                           const QString& orderBy) {
    m_table = table;
    m_where = where;
    m_params = params;
    m_orderBy = orderBy;
}

void DataControl::readFields() {
    // A WHERE that is never true returns no rows but still names every column. id is left out
    // because refresh reads it separately as the first column.
    const RecordSet shape = query(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(m_table));
    QStringList fields;
    for (const QString& column : shape.columns()) {
        if (column.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0)
            fields << column;
    }
    // Rows are indexed by position in m_fields, so a changed field list clears them and resets the
    // model. An unchanged list leaves the views alone until refresh resets them anyway.
    if (fields != m_fields) {
        beginResetModel();
        m_fields = fields;
        m_rows.clear();
        endResetModel();
    }
}

void DataControl::refresh() {
    readFields();
    QString sql = QStringLiteral("SELECT id, %1 FROM %2").arg(m_fields.join(u", "), m_table);
    if (!m_where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    sql += QStringLiteral(" ORDER BY ") +
           (m_orderBy.isEmpty() ? QStringLiteral("id") : m_orderBy + QStringLiteral(", id"));
    const RecordSet result = query(sql, m_params);
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(result.recordCount());
    for (int i = 0; i < result.recordCount(); ++i) {
        Row row;
        const QVariantList& values = result.row(i);
        // The first value is id because the SELECT names it first; the rest line up with m_fields.
        row.id = values.first().toLongLong();
        row.values = values.mid(1);
        row.stored = row.values;
        m_rows << row;
    }
    // With no rows, 0 still leaves both bof and eof true, so nothing is current.
    m_current = 0;
    endResetModel();
    emit currentChanged();
}

int DataControl::fieldIndex(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DataControl::requireField(const QString& field) const {
    const int index = fieldIndex(field);
    if (index < 0)
        throw DbError(tr("找不到字段 %1").arg(field));
    return index;
}

QVariant DataControl::valueAt(int row, const QString& field) const {
    const int column = requireField(field);
    if (row < 0 || row >= m_rows.size())
        throw DbError(tr("当前记录不存在"));
    return m_rows.at(row).values.at(column);
}

QVariant DataControl::value(const QString& field) const {
    return valueAt(m_current, field);
}

QString DataControl::text(const QString& field) const {
    return hasCurrent() ? vbText(value(field)) : QString();
}

void DataControl::setValueAt(int row, const QString& field, const QVariant& given) {
    // The row holds a text as it will be stored: a NUL that arrives is dropped, and the cell shows it gone.
    const bool hasNul = given.typeId() == QMetaType::QString && given.toString().contains(QChar(0));
    const QVariant value = hasNul ? QVariant(withoutNul(given.toString())) : given;
    const int column = requireField(field);
    if (row < 0 || row >= m_rows.size())
        throw DbError(tr("当前记录不存在"));
    Row& target = m_rows[row];
    // Only a value that compares unequal, or that differs in being Null, counts as a change.
    // Setting the same value emits nothing and leaves a clean row clean.
    if (target.values.at(column) == value && target.values.at(column).isNull() == value.isNull())
        return;
    target.values[column] = value;
    if (target.state == RowState::Clean)
        target.state = RowState::Modified;
    emit dataChanged(index(row, column), index(row, column));
    emit valueChanged(row, m_fields.at(column));
}

void DataControl::setValue(const QString& field, const QVariant& value) {
    setValueAt(m_current, field, value);
}

void DataControl::setCurrent(int row) {
    m_current = row;
    emit currentChanged();
}

void DataControl::moveTo(int row) {
    // The range runs from -1 (before the first row) to the row count (after the last): with 3
    // rows, moveTo(5) lands on 3 and moveTo(-4) on -1.
    row = qBound(-1, row, int(m_rows.size()));
    if (row == m_current)
        return;
    if (hasCurrent() && isPending(m_current))
        writeRow(m_current);
    setCurrent(row);
}

bool DataControl::isPending(int row) const {
    return row >= 0 && row < m_rows.size() && m_rows.at(row).state != RowState::Clean;
}

bool DataControl::hasPendingChanges() const {
    for (const Row& row : m_rows) {
        if (row.state != RowState::Clean)
            return true;
    }
    return false;
}

void DataControl::writeRow(int index) {
    if (!m_writable)
        throw DbError(tr("没有在新增或编辑记录，改动不能保存。"));
    // The check runs before aboutToWrite, so a refused row gets no last-moment values and nothing
    // is sent to the table.
    if (m_writeCheck)
        m_writeCheck(index);
    emit aboutToWrite(index);
    Row& row = m_rows[index];
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        // An appended row sends only its non-Null values, so the table supplies its own defaults
        // for the rest. A stored row sends only the fields that differ from what was read or last
        // written.
        const bool changed = row.state == RowState::Appended
                                 ? !row.values.at(i).isNull()
                                 : (row.values.at(i) != row.stored.at(i) ||
                                    row.values.at(i).isNull() != row.stored.at(i).isNull());
        if (changed) {
            columns << m_fields.at(i);
            values << row.values.at(i);
        }
    }
    if (row.state == RowState::Appended) {
        // An appended row with every value Null still becomes a record, made entirely from the
        // table's defaults.
        if (columns.isEmpty())
            exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table));
        else
            exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(m_table, columns.join(u", "), placeholders(columns.size())),
                 values);
        // The row now carries the table's id, so a later change to it becomes an UPDATE and
        // deleting it sends a DELETE.
        row.id = lastInsertId();
    } else if (!columns.isEmpty()) {
        QStringList sets;
        for (const QString& column : columns)
            sets << column + QStringLiteral(" = ?");
        // The id goes last, to fill the trailing placeholder in WHERE id = ?.
        values << row.id;
        exec(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(m_table, sets.join(u", ")), values);
    }
    // From here on, changes are compared against what the table now holds.
    row.stored = row.values;
    row.state = RowState::Clean;
    emit rowWritten(index);
}

void DataControl::addNew() {
    if (hasCurrent() && isPending(m_current))
        writeRow(m_current);
    // This is the count before the append, so it is the index the new record takes.
    const int position = int(m_rows.size());
    Row row;
    row.state = RowState::Appended;
    for (const QString& field : std::as_const(m_fields)) {
        // Stored starts all Null and an appended row writes its non-Null values, so an empty-text
        // field is written as empty text rather than left to the table's default.
        row.values << (m_emptyTextOnNew.contains(field, Qt::CaseInsensitive) ? QVariant(QStringLiteral(""))
                                                                             : QVariant());
        row.stored << QVariant();
    }
    // The new record is current before the views hear of it: a grid that follows the current row on an
    // insert would otherwise step back to the row before, closing the editor of the cell being typed
    // into the add row and losing where Tab was taking it.
    if (m_editable) {
        // The add row becomes the new record; a fresh add row follows it.
        beginInsertRows({}, position + 1, position + 1);
        m_rows << row;
        m_current = position;
        endInsertRows();
        emit dataChanged(index(position, 0), index(position, qMax(0, columnCount() - 1)));
    } else {
        beginInsertRows({}, position, position);
        m_rows << row;
        m_current = position;
        endInsertRows();
    }
    // setCurrent is called only to emit currentChanged; m_current was already set inside the
    // insert.
    setCurrent(position);
}

void DataControl::update() {
    if (hasCurrent() && isPending(m_current))
        writeRow(m_current);
}

void DataControl::updateBatch() {
    for (int i = 0; i < m_rows.size(); ++i) {
        // If one row's write throws, the rows before it stay written and the rest stay pending.
        if (isPending(i))
            writeRow(i);
    }
}

void DataControl::cancelUpdate() {
    if (!hasCurrent() || !isPending(m_current))
        return;
    const int row = m_current;
    // An appended row exists only in memory, so cancelling removes it. Cancelling the last of
    // three rows at index 2 leaves two rows, and current 2 is then after the end.
    if (m_rows.at(row).state == RowState::Appended) {
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        setCurrent(qMin(row, int(m_rows.size())));
        return;
    }
    // A modified row takes back the values last read or written.
    m_rows[row].values = m_rows.at(row).stored;
    m_rows[row].state = RowState::Clean;
    emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
    emit currentChanged();
}

void DataControl::cancelBatch() {
    bool changed = false;
    // Walking backwards keeps the indexes of rows not yet visited valid as appended rows are
    // removed.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        Row& row = m_rows[i];
        if (row.state == RowState::Appended) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
            changed = true;
        } else if (row.state == RowState::Modified) {
            row.values = row.stored;
            row.state = RowState::Clean;
            emit dataChanged(index(i, 0), index(i, qMax(0, columnCount() - 1)));
            changed = true;
        }
    }
    // Removing appended rows can leave current past the new end; it is clamped to the
    // after-the-end position.
    if (m_current > m_rows.size())
        m_current = int(m_rows.size());
    if (changed)
        emit currentChanged();
}

void DataControl::deleteCurrent() {
    if (!hasCurrent())
        throw DbError(tr("当前记录不存在"));
    const int row = m_current;
    // An appended row was never written, so the table has nothing to delete for it.
    if (m_rows.at(row).state != RowState::Appended)
        exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(m_table), {m_rows.at(row).id});
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    setCurrent(qMin(row, int(m_rows.size())));
}

DataControl::Checkpoint DataControl::checkpoint() const {
    Checkpoint checkpoint;
    // The rows are copied with their states and stored values, so after restore a pending row is
    // pending again.
    checkpoint.rows = m_rows;
    checkpoint.current = m_current;
    return checkpoint;
}

void DataControl::restore(const Checkpoint& checkpoint) {
    beginResetModel();
    m_rows = checkpoint.rows;
    m_current = checkpoint.current;
    endResetModel();
    emit currentChanged();
}

void DataControl::setEditable(bool editable) {
    if (editable == m_editable)
        return;
    const int position = int(m_rows.size());
    if (editable) {
        // The add row sits at index recordCount(); changing the flag inside the insert or remove
        // bracket makes rowCount change exactly where the views expect it.
        beginInsertRows({}, position, position);
        m_editable = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, position, position);
        m_editable = false;
        endRemoveRows();
    }
}

void DataControl::setNumberFields(const QStringList& fields) {
    m_numberFields = fields;
}

void DataControl::setWriteCheck(std::function<void(int)> check) {
    m_writeCheck = std::move(check);
}

int DataControl::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // The extra row while editable is the add row.
    return int(m_rows.size()) + (m_editable ? 1 : 0);
}

int DataControl::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DataControl::data(const QModelIndex& index, int role) const {
    // The add row has no Row behind it, so it shows nothing.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_rows.at(index.row()).values.at(index.column());
}

bool DataControl::takesEdits(int column) const {
    // With no list of editable fields set, every field takes edits.
    return m_editable && column >= 0 && column < m_fields.size() &&
           (!m_editableFields || m_editableFields->contains(m_fields.at(column), Qt::CaseInsensitive));
}

bool DataControl::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the row the control stands on takes edits. On the add row that means current must
    // already be recordCount(), the after-the-end position.
    if (!index.isValid() || role != Qt::EditRole || !takesEdits(index.column()) || index.row() != m_current)
        return false;
    const QString& field = m_fields.at(index.column());
    QVariant taken = value;
    if (value.typeId() == QMetaType::QString && m_numberFields.contains(field, Qt::CaseInsensitive)) {
        const std::optional<QString> number = plainNumber(value.toString());
        if (!number) {
            emit numberRefused(index, value.toString());
            return false;
        }
        // A blank text becomes Null; any other accepted text is stored as the number vbVal reads
        // from it.
        taken = number->isEmpty() ? QVariant() : QVariant(vbVal(*number));
    }
    if (index.row() == m_rows.size())
        addNew(); // nothing is current on the add row, so nothing is written
    setValueAt(index.row(), field, taken);
    return true;
}

Qt::ItemFlags DataControl::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return takesEdits(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

QVariant DataControl::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // A caption set through setHeaderData wins; otherwise the field's name is shown.
    return m_captions.value(section, m_fields.at(section));
}

bool DataControl::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= m_fields.size())
        return false;
    m_captions.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

void stampRow(DataControl& control, int row, const QList<std::pair<QString, QVariant>>& values) {
    // A row out of range is skipped without error. An unknown field still throws through
    // setValueAt, and any fields before it have already been set.
    if (row < 0 || row >= control.recordCount())
        return;
    for (const auto& [field, value] : values)
        control.setValueAt(row, field, value);
}

} // namespace db
