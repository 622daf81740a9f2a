#pragma once

#include "app/kinds/gridcolumn.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableView>

namespace db {
class DataControl;
}

namespace grid {

// A grid over a data control. Its columns are addressed by their index in the column list given to
// bind(), whatever the control's field order. Moving to another row, the trailing empty row included,
// moves the control, which writes the row left behind; a row the control cannot write keeps the grid on
// it, with the reason shown. Only while the grid is editable does the control take edits, and only into
// the columns the grid shows and does not mark read-only (setEditableFields); typing into the trailing
// empty row appends a record; a click on a row's header then selects the whole row and Delete removes it
// at once. A number column's text is read by the control (setNumberFields), which
// refuses a text that is no number; the grid tells the operator.
class BoundGrid : public QTableView {
    Q_OBJECT
public:
    explicit BoundGrid(QWidget* parent = nullptr);

    void bind(db::DataControl* control, const QList<kinds::GridColumn>& columns);
    db::DataControl* control() const { return m_control; }
    const QList<kinds::GridColumn>& columns() const { return m_columns; }

    // The three permissions switch together in every window that uses the grid for typing.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    // Index (in the column list) of the cell being worked in; -1 when none.
    int currentColumn() const;
    // Row of the grid's current cell; equals the control's record count on the add row.
    int currentGridRow() const { return currentIndex().row(); }
    // Stores the cell being typed, as leaving it would; discardEdit() drops it.
    void commitEdit();
    void discardEdit();
    // The cell being typed in and its text: taken out of the grid (the editor closes, nothing is
    // stored) and given back, so an action that failed leaves the operator's typing where it was.
    struct TypedCell {
        int row = -1;
        int column = -1; // index in the column list
        QVariant text;
    };
    TypedCell takeEdit();
    void resumeEdit(const TypedCell& cell);
    // The model index of a cell: a row of the grid and a column of the list.
    QModelIndex cellIndex(int row, int column) const;
    // Gives a column's cells a drop-down value list headed by caption: the cell offers these values
    // and still takes any text typed into it. Called again, it replaces the values.
    void setColumnChoices(int column, const QString& caption, const QStringList& values);
    QStringList columnChoices(int column) const { return m_choices.value(column).values; }

signals:
    // The text of a cell is being typed (once per change).
    void cellTyping(int column, const QString& text);
    // A typed cell has just been stored into its row.
    void columnCommitted(int column);
    // The operator moved to another row, and the control with it (a move the control makes by itself is
    // none).
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class CellDelegate;
    int modelColumn(int column) const;
    int firstShownSection() const;
    int listColumn(int modelColumn) const;
    void followControl();
    void rowEntered(int row);
    void selectWholeRow(int row);
    // An editor stays the grid's until it is closed or its cell goes away; a commit or close that the
    // editor queued for itself after that is no longer the grid's business.
    bool ownsEditor(QWidget* editor) const;
    // Tells the operator that a text is no number a number column can take.
    void refuseNumber(int column, const QString& text);

    struct Choices {
        QString caption;
        QStringList values;
    };

    db::DataControl* m_control = nullptr;
    QHash<int, Choices> m_choices;
    QList<kinds::GridColumn> m_columns;
    bool m_editable = false;
    bool m_following = false;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editedCell;
};

} // namespace grid
