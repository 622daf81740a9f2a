#pragma once

#include "app/shell/changeguard.h"
#include "app/shell/placement.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace db {
class DataControl;
}
namespace grid {
class BoundGrid;
}

namespace shell {

// What differs between the record windows' common design.
struct RecordDesign {
    QString addCaption = QStringLiteral("新增");
    QString editCaption = QStringLiteral("编辑");
    // First, previous, next, last.
    std::array<QString, 4> navigationCaptions{QStringLiteral("前端"), QStringLiteral("向前"),
                                              QStringLiteral("向后"), QStringLiteral("后端")};
    // Asks "是否真的删除当前记录 ？" before a delete.
    bool askBeforeDelete = false;
    // The button row reads add, edit, delete (the document windows) rather than add, delete, edit.
    bool editBeforeDelete = false;
    // Enter in an input moves on as Tab does, Up and Down cycle through the boxes given to setArrowCycle.
    bool keys = true;
    Placement placement = Placement::Standard;
};

// The navigation captions of the windows that say "首端" and "末端".
inline std::array<QString, 4> endNavigationCaptions() {
    return {QStringLiteral("首端"), QStringLiteral("向前"), QStringLiteral("向后"), QStringLiteral("末端")};
}

// A window that keeps the rows of one table through a data control, one record at a time: a browse mode
// and a change mode (adding or editing a record), add, edit, delete, confirm, cancel, the four navigation
// buttons, the rights, the close guard. The change mode is modal to the window: moving the data control
// off a pending record would write it past its checks, so navigation and every control registered as
// browse-only are disabled while changing, and the close box does nothing until the change is confirmed
// or cancelled (the window may still close itself). In the browse mode the records write nothing
// (DataControl::setWritable): a stored record changes only through a confirmed change, whatever reaches
// its boxes.
//
// Each writing action takes effect whole or not at all in one transaction, and that transaction has one
// owner. A window without a unit of rules of its own writes through the base's hooks, which run in a
// transaction that puts the records back as they were when it fails; a window whose rules live in a unit
// overrides the hooks to call the unit, which owns the transaction. The base shows a failure and switches
// the window to the change or browse mode only after an action that took effect, so a failure leaves the
// window as it was before the press. Edit and delete need the operator's modify and delete rights
// however they are pressed: without the right the button is hidden and off, and the action does nothing.
//
// A window builds its screen, registers its inputs and controls, and then calls start(); the hooks
// below add what the window does beyond the common steps.
class RecordWindow : public QWidget, public ChangeGuard {
    Q_OBJECT
public:
    enum class Mode { Browse, Adding, Editing };

    // Cuts the signals of every object of the window from its slots. ~QWidget closes the window once the
    // destructors of the window's own classes have run, and a box losing the focus then (editingFinished, a
    // date box's dateChanged) would run a slot on a window no longer whole.
    ~RecordWindow() override;

    Mode mode() const { return m_mode; }
    // The change mode: a record is being added or edited.
    bool isChanging() const override { return m_mode != Mode::Browse; }
    db::DataControl* records() const { return m_records; }
    QPushButton* button(const QString& objectName) const;

    // What the buttons run. 新增, 编辑, 确认, 取消 and 删除 take their common steps around their hooks below
    // (addRecord, editRecord, confirmRecord, cancelRecord, deleteRecord); then the navigation.
    void pressAdd();
    void pressEdit();
    void pressConfirm();
    void pressCancel();
    void pressDelete();
    void first();
    void previous();
    void next();
    void last();

    // Cancels an open change, as the program does before it ends.
    bool abandonChange() override;

protected:
    // The window keeps its records in a data control of its own, or in the one given (which it does not
    // own: a unit of rules that holds the records).
    RecordWindow(const QString& name, const QString& caption, const RecordDesign& design = {},
                 QWidget* parent = nullptr, db::DataControl* records = nullptr);

    // The row of buttons: navigation, add, delete and edit (in the design's order), confirm, cancel, the
    // window's own, return.
    QWidget* buttonBar(const QList<QPushButton*>& ownButtons = {});
    // A push button of the window's own, named and captioned.
    QPushButton* makeButton(const QString& objectName, const QString& caption);
    // An input locked in the browse mode and open in the change mode (a line edit is made read-only,
    // anything else disabled).
    void addInput(QWidget* input);
    // An input box Text_<row> with its label <labelArray>_<row> in a row of a grid: the label in the first
    // column, the box in the second.
    QLineEdit* addLabelledBox(QGridLayout* boxes, int row, const QString& caption, const QString& labelArray);
    // Up and Down move through these boxes in this order, cyclically, past boxes that cannot take the focus.
    void setArrowCycle(const QList<QWidget*>& boxes);
    // The order in which Tab and Enter move through these controls, the first after the last.
    void setTabChain(const QList<QWidget*>& chain);
    // A control that would move the data control or act on another record: disabled while changing.
    void addBrowseOnly(QWidget* control);
    // The list of the records: browse-only, and a row the operator chooses in it is shown as navigation
    // shows it.
    void addRecordList(grid::BoundGrid* list);

    // Places the window, applies the rights, enters the browse mode and runs load(). A failure of the
    // database is shown and the window stays open.
    void start();

    // Closes the window whatever its mode, as its return button does.
    void closeByCode();

    // Hooks. load() sets the queries, binds the inputs and fills lists and trees.
    virtual void load() = 0;
    // Appends the new record and fills in its proposed values; the window enters the change mode when it
    // returns. By default the empty record goes after the last one and prepareNew() proposes its values;
    // nothing is written, and a failure puts the records back as they were.
    virtual void addRecord();
    virtual void prepareNew() {}
    // Proposes a value of the new record as typing it into its box would: an empty text leaves the field
    // unset. The boxes take no input until the change mode opens, so a proposal goes into the record, and its
    // box shows it.
    void propose(const QString& field, const QString& text);
    // Opens the current record for an edit: what opening it writes. Returns false to stay in the browse
    // mode.
    virtual bool editRecord() { return true; }
    // Ends or drops typing still open in a grid, before confirm and cancel.
    virtual void endTyping(bool /*keep*/) {}
    // After a cancel that failed: gives back the typing that endTyping(false) put aside.
    virtual void resumeTyping() {}
    // The checks of confirm, in their order; shows its message and returns false to keep changing.
    virtual bool acceptConfirm() { return true; }
    // Writes the change. By default completeRecord() and then the pending record, in one transaction.
    virtual void confirmRecord();
    // Fills in what the record stores for what the clerk left empty, just before it is written; put back
    // with the record when the write fails.
    virtual void completeRecord() {}
    // In the browse mode after a confirm that wrote: re-reads, lists, trees.
    virtual void afterConfirm() {}
    // Drops the change. By default drops the pending record.
    virtual void cancelRecord();
    // In the browse mode after a cancel; shows the first record.
    virtual void afterCancel();
    // The checks of delete, before the question; shows its message and returns false to keep the record.
    virtual bool acceptDelete() { return true; }
    // Deletes the current record. By default in a transaction of its own.
    virtual void deleteRecord();
    // After a delete that took effect.
    virtual void afterDelete() {}
    // After navigation or the list moved the records to another record: what the window shows of it
    // beyond its bound inputs.
    virtual void currentMoved() {}
    // After the base has switched the buttons and inputs to a mode.
    virtual void modeChanged(bool /*changing*/) {}

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a write of the window's own records in one transaction; when it fails the records are put
    // back as they were before and the failure passes on. What the default hooks write through.
    void writeWhole(const std::function<void()>& action);
    void switchMode(bool changing);
    // Cancels the change; false when the cancel failed (it has said why) and the change stays open.
    bool dropChange();
    // Moves the records as navigation does; what the window shows follows when the record changed.
    void move(const std::function<void()>& how);
    void step(bool forward);

    RecordDesign m_design;
    db::DataControl* m_records;
    QList<QWidget*> m_inputs;
    QList<QWidget*> m_arrowCycle;
    QList<QWidget*> m_browseOnly;
    Mode m_mode = Mode::Browse;
    bool m_closingByCode = false;

    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_edit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_return;
};

} // namespace shell
