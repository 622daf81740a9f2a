/*
 * A record window over a DataControl, offering browsing with first, previous, next and last. Add
 * or Edit puts it into a changing state, and Confirm or Cancel takes it out again. The window
 * keeps its mode, and switchMode sets the buttons, the browse-only controls, the inputs and the
 * data control's writability from that mode. Each step that touches the data runs inside
 * ui::guarded, and the mode only moves on when that step came through. Inputs, the button bar and
 * the record list are added after construction; start() then places the window, sets the browse
 * state and loads the records.
 */
#include "app/shell/recordwindow.h"

#include "app/appcontext.h"
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/transaction.h"
#include "app/grid/boundgrid.h"
#include "app/grid/nuldropper.h"
#include "app/shell/boxcycle.h"
#include "app/ui/commandbutton.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace shell {
// When no DataControl is passed in, the window makes its own, parented to itself.
// navigationCaptions must hold at least four captions.
RecordWindow::RecordWindow(const QString& name, const QString& caption, const RecordDesign& design,
                           QWidget* parent, db::DataControl* records)
    : QWidget(parent), m_design(design), m_records(records ? records : new db::DataControl(this)) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);

    const auto& navigation = design.navigationCaptions;
    m_first = makeButton("cmdqd", navigation[0]);
    m_previous = makeButton("cmdxq", navigation[1]);
    m_next = makeButton("cmdnext", navigation[2]);
    m_last = makeButton("cmdmd", navigation[3]);
    m_add = makeButton("Cmdadd", design.addCaption);
    m_delete = makeButton("Cmddelete", QStringLiteral("删除"));
    m_edit = makeButton("Cmdedit", design.editCaption);
    m_ok = makeButton("CmdOK", QStringLiteral("确认"));
    m_cancel = makeButton("Cmdcancel", QStringLiteral("取消"));
    m_return = makeButton("Cmdreturn", QStringLiteral("返回"));

    connect(m_first, &QPushButton::clicked, this, &RecordWindow::first);
    connect(m_previous, &QPushButton::clicked, this, &RecordWindow::previous);
    connect(m_next, &QPushButton::clicked, this, &RecordWindow::next);
    connect(m_last, &QPushButton::clicked, this, &RecordWindow::last);
    connect(m_add, &QPushButton::clicked, this, &RecordWindow::pressAdd);
    connect(m_delete, &QPushButton::clicked, this, &RecordWindow::pressDelete);
    connect(m_edit, &QPushButton::clicked, this, &RecordWindow::pressEdit);
    connect(m_ok, &QPushButton::clicked, this, &RecordWindow::pressConfirm);
    connect(m_cancel, &QPushButton::clicked, this, &RecordWindow::pressCancel);
    connect(m_return, &QPushButton::clicked, this, &RecordWindow::closeByCode);
    // The four navigation buttons are browse-only, so switchMode disables them while a record is
    // being changed.
    for (QPushButton* b : {m_first, m_previous, m_next, m_last})
        addBrowseOnly(b);
}

// Cuts every child's connections to this window before QWidget's destructor deletes the children.
// Anything the children emit then no longer reaches this window's slots.
RecordWindow::~RecordWindow() {
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

QPushButton* RecordWindow::makeButton(const QString& objectName, const QString& caption) {
    return ui::commandButton(this, objectName, caption, ui::ButtonWidth::Shared);
}

QWidget* RecordWindow::buttonBar(const QList<QPushButton*>& ownButtons) {
    auto* bar = new QGroupBox(this);
    bar->setObjectName("Frame2");
    auto* row = new QHBoxLayout(bar);
    QList<QPushButton*> buttons{m_first, m_previous, m_next, m_last, m_add};
    // editBeforeDelete decides whether Edit or Delete comes first. The window's own buttons go
    // between Cancel and Return, and Return is always last.
    buttons << (m_design.editBeforeDelete ? QList<QPushButton*>{m_edit, m_delete}
                                          : QList<QPushButton*>{m_delete, m_edit});
    buttons << m_ok << m_cancel << ownButtons << m_return;
    for (QPushButton* b : buttons) {
        // Each button is reparented into the group box, since it was created on the window itself.
        b->setParent(bar);
        row->addWidget(b);
    }
    return bar;
}

QPushButton* RecordWindow::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

void RecordWindow::addInput(QWidget* input) {
    m_inputs << input;
    // Both a plain line edit and an editable combo's line edit get NUL characters dropped; a combo
    // without a line edit gets nothing.
    auto* box = qobject_cast<QLineEdit*>(input);
    if (auto* combo = qobject_cast<QComboBox*>(input))
        box = combo->lineEdit();
    if (box)
        grid::dropNulIn(box);
    // The key filter (Enter as Tab, arrow cycling) is only installed when the design asks for it.
    if (!m_design.keys)
        return;
    input->installEventFilter(this);
    // An editable combo's key presses go to its line edit, so that line edit is watched as well.
    if (auto* combo = qobject_cast<QComboBox*>(input); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
}

QLineEdit* RecordWindow::addLabelledBox(QGridLayout* boxes, int row, const QString& caption,
                                        const QString& labelArray) {
    auto* box = new QLineEdit(this);
    // The box and its label are named by row: row 2 with label array Label1 gives Text_2 and
    // Label1_2.
    box->setObjectName(QStringLiteral("Text_%1").arg(row));
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("%1_%2").arg(labelArray).arg(row));
    // The label is the box's buddy, so the label's mnemonic moves the focus into the box.
    label->setBuddy(box);
    boxes->addWidget(label, row, 0);
    boxes->addWidget(box, row, 1);
    addInput(box);
    return box;
}

void RecordWindow::setArrowCycle(const QList<QWidget*>& boxes) {
    m_arrowCycle = boxes;
}

void RecordWindow::setTabChain(const QList<QWidget*>& chain) {
    // Chains consecutive pairs: a, b, c sets a before b and b before c. A list of fewer than two
    // widgets sets nothing.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void RecordWindow::addBrowseOnly(QWidget* control) {
    m_browseOnly << control;
}

void RecordWindow::addRecordList(grid::BoundGrid* list) {
    addBrowseOnly(list);
    // Choosing a row in the list counts as a move of the current record.
    connect(list, &grid::BoundGrid::rowChosen, this,
            [this] { ui::guarded(this, [this] { currentMoved(); }); });
}

void RecordWindow::start() {
    place(this, m_design.placement);
    // Without the matching right, Edit and Delete are hidden outright, and switchMode keeps them
    // disabled as well.
    m_edit->setVisible(app::context().rightModify);
    m_delete->setVisible(app::context().rightDelete);
    // The browse state is set before loading, so the inputs are already read-only or disabled when
    // the first record appears. Inputs added after start() only get their state at the next
    // switch.
    switchMode(false);
    ui::guarded(this, [this] { load(); });
}

void RecordWindow::switchMode(bool changing) {
    for (QPushButton* b : {m_add, m_return})
        b->setEnabled(!changing);
    m_edit->setEnabled(!changing && app::context().rightModify);
    m_delete->setEnabled(!changing && app::context().rightDelete);
    m_ok->setEnabled(changing);
    m_cancel->setEnabled(changing);
    // The data control accepts writes only while a record is being changed.
    m_records->setWritable(changing);
    for (QWidget* control : m_browseOnly)
        control->setEnabled(!changing);
    for (QWidget* input : m_inputs) {
        // Line edits are made read-only rather than disabled; every other input is disabled.
        if (auto* box = qobject_cast<QLineEdit*>(input))
            box->setReadOnly(!changing);
        else
            input->setEnabled(changing);
    }
    // modeChanged runs after all the shared controls have been set.
    modeChanged(changing);
}

void RecordWindow::writeWhole(const std::function<void()>& action) {
    db::writeWhole({m_records}, action);
}

void RecordWindow::pressAdd() {
    // Ignored while a change is already under way. The mode becomes Adding only once addRecord has
    // run through without a failure.
    if (isChanging() || !ui::guarded(this, [this] { addRecord(); }))
        return;
    m_mode = Mode::Adding;
    switchMode(true);
}

void RecordWindow::addRecord() {
    // Runs under db::restoreOnFailure over the records. When there are records, it moves to the
    // last one before adding the new one.
    db::restoreOnFailure({m_records}, [this] {
        if (m_records->recordCount() > 0)
            m_records->moveLast();
        m_records->addNew();
        prepareNew();
    });
}

void RecordWindow::propose(const QString& field, const QString& text) {
    // An empty proposal leaves the field's current value untouched.
    if (!text.isEmpty())
        m_records->setValue(field, text);
}

void RecordWindow::pressEdit() {
    // The modify right is checked here too, not only through the button's state, and there must be
    // a current record.
    if (isChanging() || !app::context().rightModify || !m_records->hasCurrent())
        return;
    bool opened = false;
    // The edit state follows only when editRecord ran without a failure and also returned true.
    if (!ui::guarded(this, [&] { opened = editRecord(); }) || !opened)
        return;
    m_mode = Mode::Editing;
    switchMode(true);
}

void RecordWindow::pressConfirm() {
    if (!isChanging())
        return;
    endTyping(true);
    // If acceptConfirm refuses or the write fails, the window stays in its changing state with
    // typing already ended.
    if (!acceptConfirm() || !ui::guarded(this, [this] { confirmRecord(); }))
        return;
    m_mode = Mode::Browse;
    switchMode(false);
    // afterConfirm runs in browse state; a failure there does not undo the confirm.
    ui::guarded(this, [this] { afterConfirm(); });
}

void RecordWindow::confirmRecord() {
    // completeRecord and updateBatch go through writeWhole as one write.
    writeWhole([this] {
        completeRecord();
        m_records->updateBatch();
    });
}

void RecordWindow::pressCancel() {
    // The method returns at once when there is nothing to cancel, and also when the cancel
    // succeeded.
    if (!isChanging() || dropChange())
        return;
    // A cancel that failed (the file turned read-only, a full disk) has said why; it must not hold the
    // clerk in the window. After one question the window goes, and what its entry left open is finished
    // at the next start.
    if (ui::question(this, unfinishedChangeQuestion(QStringLiteral("关闭本窗口"))))
        closeByCode();
}

bool RecordWindow::dropChange() {
    endTyping(false);
    if (!ui::guarded(this, [this] { cancelRecord(); })) {
        // After a failed cancel, typing resumes and the window stays in its changing state, so the
        // caller sees false.
        resumeTyping();
        return false;
    }
    m_mode = Mode::Browse;
    switchMode(false);
    // afterCancel runs in browse state; its failure is reported but does not revert the cancel.
    ui::guarded(this, [this] { afterCancel(); });
    return true;
}

void RecordWindow::cancelRecord() {
    m_records->cancelBatch();
}

void RecordWindow::afterCancel() {
    // After a cancel the first record becomes current, when there is any.
    if (m_records->recordCount() > 0)
        m_records->moveFirst();
}

void RecordWindow::pressDelete() {
    // Nothing happens while a change is under way, without the delete right, with no current
    // record, or when acceptDelete refuses.
    if (isChanging() || !app::context().rightDelete || !m_records->hasCurrent() || !acceptDelete())
        return;
    // The confirming question is asked only for designs that set askBeforeDelete.
    if (m_design.askBeforeDelete && !ui::question(this, QStringLiteral("是否真的删除当前记录 ？")))
        return;
    if (!ui::guarded(this, [this] { deleteRecord(); }))
        return;
    // afterDelete only follows a delete that came through.
    ui::guarded(this, [this] { afterDelete(); });
}

void RecordWindow::deleteRecord() {
    writeWhole([this] { m_records->deleteCurrent(); });
}

void RecordWindow::move(const std::function<void()>& how) {
    // No movement is allowed while a record is being added or edited.
    if (isChanging())
        return;
    ui::guarded(this, [&] {
        const int before = m_records->currentRow();
        how();
        // currentMoved is called only if the row really changed. For example, next on the last
        // record beeps and lands on it again, so currentMoved is not called.
        if (m_records->currentRow() != before)
            currentMoved();
    });
}

void RecordWindow::first() {
    move([this] {
        if (m_records->recordCount() > 0)
            m_records->moveFirst();
    });
}

void RecordWindow::last() {
    move([this] {
        if (m_records->recordCount() > 0)
            m_records->moveLast();
    });
}

void RecordWindow::previous() {
    step(false);
}

void RecordWindow::next() {
    step(true);
}

// Next and previous stop at the ends of the list with a beep.
void RecordWindow::step(bool forward) {
    move([&] {
        // Moving forward tests eof, and moving backward tests bof.
        const auto pastTheEnd = [&] { return forward ? m_records->eof() : m_records->bof(); };
        if (!pastTheEnd())
            forward ? m_records->moveNext() : m_records->movePrevious();
        // A step that ran off either end, with records present, beeps and returns to the last or
        // first record.
        if (pastTheEnd() && m_records->recordCount() > 0) {
            ui::prompter().beep();
            forward ? m_records->moveLast() : m_records->moveFirst();
        }
    });
}

bool RecordWindow::abandonChange() {
    // Nothing under way counts as abandoned; otherwise the result is whether dropChange succeeded.
    return !isChanging() || dropChange();
}

void RecordWindow::closeByCode() {
    // The rollback restores the flag after close(), so only this close gets past the changing
    // check.
    const QScopedValueRollback closing(m_closingByCode, true);
    close();
}

void RecordWindow::closeEvent(QCloseEvent* event) {
    // The close box is refused while a record is being added or edited; a close made through
    // closeByCode passes.
    if (isChanging() && !m_closingByCode) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here; every other event goes to QWidget.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter and Return move the focus on as Tab does.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    // A box that cannot take the focus (the code box of the catalogues) is passed over.
    if (moveRoundBoxes(m_arrowCycle, watched, key->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace shell
