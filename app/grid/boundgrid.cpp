#include "app/grid/boundgrid.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/vbtext.h"
#include "app/grid/listfill.h"
#include "app/grid/numberedit.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace grid {

// Edits a cell with a line edit, reports each keystroke, and keeps a number column to numbers.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(BoundGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QString displayText(const QVariant& value, const QLocale&) const override { return db::vbText(value); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        m_grid->m_editedCell = index;
        const int column = m_grid->listColumn(index.column());
        QLineEdit* editor = nullptr;
        const auto choices = m_grid->m_choices.constFind(column);
        if (column >= 0 && m_grid->m_columns.at(column).number) {
            auto* number = new NumberEdit(parent);
            number->setFrame(false);
            // The message waits until the text has been refused, out of the editor's own handling.
            connect(
                number, &NumberEdit::refused, m_grid,
                [grid = m_grid, column](const QString& text) { grid->refuseNumber(column, text); },
                Qt::QueuedConnection);
            m_grid->m_editor = editor = number;
        } else if (choices != m_grid->m_choices.cend()) {
            auto* list = new QComboBox(parent);
            keepTypedText(list);
            list->setFrame(false);
            // The values drop down as a one-column list headed by its caption ("木种", "单位").
            auto* values = new QStandardItemModel(list);
            values->setHorizontalHeaderLabels({choices->caption});
            for (const QString& value : choices->values)
                values->appendRow(new QStandardItem(value));
            auto* view = new QTreeView(list);
            view->setRootIsDecorated(false);
            view->setUniformRowHeights(true);
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            list->setModel(values);
            list->setView(view);
            list->setAccessibleName(choices->caption);
            list->setToolTip(choices->caption);
            m_grid->m_editor = list;
            editor = list->lineEdit();
        } else {
            editor = new QLineEdit(parent);
            editor->setFrame(false);
            m_grid->m_editor = editor;
        }
        connect(editor, &QLineEdit::textEdited, m_grid,
                [grid = m_grid, column](const QString& text) { emit grid->cellTyping(column, text); });
        return m_grid->m_editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* number = qobject_cast<NumberEdit*>(editor))
            return number->showStored(index.data(Qt::EditRole));
        const QString text = db::vbText(index.data(Qt::EditRole));
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            list->setEditText(text);
            // The view selects a text cell's value so the first key types over it; a list cell's line
            // edit is not reached by that, and a key would otherwise be added to the stored value. Once
            // typing has begun (the edit has the focus), what is typed stays as it is.
            if (!list->lineEdit()->hasFocus())
                list->lineEdit()->selectAll();
        } else
            static_cast<QLineEdit*>(editor)->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* list = qobject_cast<QComboBox*>(editor);
        const QString text = list ? list->currentText() : static_cast<QLineEdit*>(editor)->text();
        const bool addRow = index.row() >= m_grid->m_control->recordCount();
        const QString shown = qobject_cast<NumberEdit*>(editor)
                                  ? NumberEdit::storedText(index.data(Qt::EditRole))
                                  : db::vbText(index.data(Qt::EditRole));
        if (addRow ? text.isEmpty() : text == shown)
            return; // nothing typed: no change, and no empty line appended
        // The control reads a number cell's text, and refuses one that is no number.
        if (model->setData(index, text))
            emit m_grid->columnCommitted(m_grid->listColumn(index.column()));
    }

    // A window that goes away (closed by code, destroyed, or the program ending) takes the cell being
    // typed with it: its rows and the window's own handlers may be half torn down by then, and typing
    // abandoned is not written.
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::FocusOut &&
            (QCoreApplication::closingDown() || m_grid->window()->isHidden()))
            return true;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    BoundGrid* m_grid;
};

BoundGrid::BoundGrid(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new CellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // A single-selection grid of cells ignores row-header clicks by itself.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &BoundGrid::selectWholeRow);
}

void BoundGrid::selectWholeRow(int row) {
    if (!m_editable || !m_control || row < 0 || row >= m_control->recordCount())
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : firstShownSection();
    setCurrentIndex(m_control->index(row, column));
    if (m_control->currentRow() != row)
        return; // the row left behind could not be stored
    selectionModel()->select(
        QItemSelection(m_control->index(row, 0), m_control->index(row, m_control->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void BoundGrid::bind(db::DataControl* control, const QList<kinds::GridColumn>& columns) {
    m_control = control;
    m_columns = columns;
    // While the control changes its rows the view moves its current cell by itself; that is no move of
    // the operator's and must not move the control (which would write the row it stands on).
    const auto hold = [this] { m_following = true; };
    const auto release = [this] {
        m_following = false;
        followControl();
    };
    connect(control, &QAbstractItemModel::modelAboutToBeReset, this, hold);
    connect(control, &QAbstractItemModel::modelReset, this, release);
    connect(control, &QAbstractItemModel::rowsAboutToBeRemoved, this, hold);
    connect(control, &QAbstractItemModel::rowsRemoved, this, release);
    connect(control, &QAbstractItemModel::rowsAboutToBeInserted, this, hold);
    connect(control, &QAbstractItemModel::rowsInserted, this, release);
    setModel(control); // after the holds, so they run before the view reacts
    connect(control, &db::DataControl::currentChanged, this, &BoundGrid::followControl);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rowEntered(current.row()); });
    QStringList typed;
    QStringList numbers;
    for (int i = 0; i < columns.size(); ++i) {
        control->setHeaderData(control->fieldIndex(columns.at(i).field), Qt::Horizontal,
                               columns.at(i).caption);
        if (columns.at(i).visible && !columns.at(i).readOnly)
            typed << columns.at(i).field;
        if (columns.at(i).number)
            numbers << columns.at(i).field;
    }
    // What the grid hides or shows read-only the window fills: the control takes no edit of it.
    control->setEditableFields(typed);
    control->setNumberFields(numbers);
    connect(control, &db::DataControl::numberRefused, this,
            [this](const QModelIndex& index, const QString& text) {
                refuseNumber(listColumn(index.column()), text);
            });
    followControl();
}

void BoundGrid::refuseNumber(int column, const QString& text) {
    const QString caption = column >= 0 ? m_columns.at(column).caption : QString();
    ui::exclamation(
        window(),
        QStringLiteral("“%1”不能作为%2：%2只能由数字组成，可带负号和小数点（例如 -12.5）。%2没有改变。")
            .arg(text, caption));
}

int BoundGrid::modelColumn(int column) const {
    if (!m_control || column < 0 || column >= m_columns.size())
        return -1;
    return m_control->fieldIndex(m_columns.at(column).field);
}

// The cell a row is entered at: the first column the operator sees. A hidden column (an item code the
// grid does not show) would otherwise take the keys typed on the row, out of sight.
int BoundGrid::firstShownSection() const {
    for (int i = 0; i < m_columns.size(); ++i) {
        const int section = modelColumn(i);
        if (section >= 0 && m_columns.at(i).visible && !isColumnHidden(section))
            return section;
    }
    return qMax(0, modelColumn(0));
}

int BoundGrid::listColumn(int modelColumn) const {
    if (!m_control || modelColumn < 0 || modelColumn >= m_control->fields().size())
        return -1;
    return kinds::columnOf(m_columns, m_control->fields().at(modelColumn));
}

void BoundGrid::followControl() {
    if (!m_control)
        return;
    // Columns: the list's order, the rest hidden. The header is rebuilt when the fields change.
    QHeaderView* header = horizontalHeader();
    for (int section = 0; section < m_control->columnCount(); ++section) {
        const int column = listColumn(section);
        setColumnHidden(section, column < 0 || !m_columns.at(column).visible);
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        const int section = modelColumn(i);
        if (section >= 0 && header->visualIndex(section) != i)
            header->moveSection(header->visualIndex(section), i);
    }
    if (m_following)
        return;
    m_following = true;
    const int row = m_control->hasCurrent() ? m_control->currentRow() : -1;
    const QModelIndex current = currentIndex();
    if (row < 0) {
        // Past its last record the control stands where the add row is: the grid may stay there.
        const int records = m_control->recordCount();
        if (!(m_control->isEditable() && m_control->currentRow() == records && current.row() == records))
            selectionModel()->clearCurrentIndex();
    } else if (current.row() != row)
        setCurrentIndex(m_control->index(row, current.isValid() ? current.column() : firstShownSection()));
    m_following = false;
}

// Entering the add row moves the control past its last record, so the line left is written then too.
void BoundGrid::rowEntered(int row) {
    if (m_following || !m_control || row < 0 || row > m_control->recordCount() ||
        row == m_control->currentRow())
        return;
    m_following = true;
    try {
        m_control->moveTo(row);
    } catch (const db::DbError& error) {
        ui::showFailure(window(), error);
    }
    m_following = false;
    if (m_control->currentRow() != row)
        followControl();
    else
        emit rowChosen(row);
}

void BoundGrid::setEditable(bool editable) {
    m_editable = editable;
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                   QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    if (m_control)
        m_control->setEditable(editable);
}

int BoundGrid::currentColumn() const {
    return listColumn(currentIndex().column());
}

QModelIndex BoundGrid::cellIndex(int row, int column) const {
    return m_control ? m_control->index(row, modelColumn(column)) : QModelIndex();
}

void BoundGrid::setColumnChoices(int column, const QString& caption, const QStringList& values) {
    m_choices.insert(column, {caption, values});
}

void BoundGrid::commitEdit() {
    if (ownsEditor(m_editor) && state() == QAbstractItemView::EditingState) {
        QWidget* editor = m_editor;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void BoundGrid::discardEdit() {
    if (ownsEditor(m_editor) && state() == QAbstractItemView::EditingState)
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
}

BoundGrid::TypedCell BoundGrid::takeEdit() {
    if (!m_editor || state() != QAbstractItemView::EditingState || !m_editedCell.isValid())
        return {};
    const QByteArray property = m_editor->metaObject()->userProperty().name();
    const TypedCell cell{m_editedCell.row(), listColumn(m_editedCell.column()), m_editor->property(property)};
    discardEdit();
    return cell;
}

void BoundGrid::resumeEdit(const TypedCell& cell) {
    const QModelIndex index = cellIndex(cell.row, cell.column);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    edit(index);
    if (m_editor)
        m_editor->setProperty(m_editor->metaObject()->userProperty().name(), cell.text);
}

bool BoundGrid::ownsEditor(QWidget* editor) const {
    return editor && editor == m_editor && m_editedCell.isValid();
}

void BoundGrid::commitData(QWidget* editor) {
    if (ownsEditor(editor))
        QTableView::commitData(editor);
}

void BoundGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (!ownsEditor(editor))
        return;
    m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
}

void BoundGrid::keyPressEvent(QKeyEvent* event) {
    // Delete removes the selected line at once, as the lines grid always has.
    if (event->key() == Qt::Key_Delete && m_editable && m_control && m_control->hasCurrent() &&
        selectionModel()->isRowSelected(m_control->currentRow(), {})) {
        try {
            m_control->deleteCurrent();
        } catch (const db::DbError& error) {
            ui::showFailure(window(), error);
        }
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace grid
