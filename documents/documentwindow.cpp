/*
 * A stock document entry window: the day's documents on the left, header boxes and a lines grid on
 * the right, a catalogue picker under the lines and a row of buttons. Two DataControls hold the
 * header and the lines. Whatever the number box shows decides which lines are listed, through
 * textChanged and listLines. Add and edit switch to an entry state, recognised by the enabled
 * cancel button. Confirm, cancel, delete and a warehouse change run through writeWhole, which
 * wraps the action and the relisting in one transaction and restores the controls' checkpoints if
 * it fails. Editing unposts the document's stock; confirming posts it again from the stored lines.
 */
#include "documents/documentwindow.h"

#include "app/appcontext.h"
#include "app/db/datacontrol.h"
#include "app/db/dates.h"
#include "app/db/sql.h"
#include "app/db/transaction.h"
#include "app/db/vbtext.h"
#include "app/grid/boundgrid.h"
#include "app/grid/fieldbinding.h"
#include "app/grid/listfill.h"
#include "app/grid/recordsetmodel.h"
#include "app/shell/boxcycle.h"
#include "app/shell/placement.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"
#include "documents/cataloguesearch.h"
#include "documents/documentnumbering.h"
#include "documents/documentprint.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalBlocker>
#include <QTableView>

namespace documents {
namespace {

// The code, number, class, warehouse and stock limit columns follow the kind's allColumnsShown
// flag. Colour and goods type appear only for kinds that have them.
QList<grid::GridColumn> lineColumns(const DocumentKind& kind) {
    const QString& item = kind.itemWord;
    const bool shown = kind.allColumnsShown;
    QList<grid::GridColumn> columns{
        {"cpbh", item + "编号", shown},
        {"cpmc", item + "名称"},
        {"gg", "规格尺寸"},
        {"caizh", "材质"},
    };
    if (kind.hasColour())
        columns << grid::GridColumn{"yanse", "颜色"};
    columns << grid::GridColumn{"dw", "单位"} << grid::GridColumn{"sl", "数量", true, true}
            << grid::GridColumn{kind.numberColumn(), kind.directionWord() + "单号", shown, false, true}
            << grid::GridColumn{"cplb", item + "类别", shown} << grid::GridColumn{"ckmc", "仓库名称", shown}
            << grid::GridColumn{"kcsx", "库存上限", shown} << grid::GridColumn{"kcxx", "库存下限", shown};
    if (kind.hasGoodsType())
        columns << grid::GridColumn{"cp_lx", "残品类型", shown};
    return columns;
}

// The picker shows the search result in these columns. Class and code are visible only when the
// kind shows all columns.
QList<grid::GridColumn> pickerColumns(const DocumentKind& kind) {
    QList<grid::GridColumn> columns{{"cpmc", kind.pickerNameCaption}, {"gg", "规格尺寸"}, {"caizh", "材质"}};
    if (kind.hasColour())
        columns << grid::GridColumn{"yanse", "颜色"};
    columns << grid::GridColumn{"dw", "单位"} << grid::GridColumn{"kcsx", "库存上限"}
            << grid::GridColumn{"kcxx", "库存下限"}
            << grid::GridColumn{"cplb", kind.pickerClassCaption, kind.allColumnsShown}
            << grid::GridColumn{"cpbh", kind.itemWord + "编号", kind.allColumnsShown};
    return columns;
}

// The columns a picked catalogue line copies into a document line.
QStringList copiedColumns(const DocumentKind& kind) {
    // Every column named here is also a picker column, so pick can find each one by name in the
    // picker model.
    QStringList columns{"cpbh", "cpmc", "gg", "caizh"};
    if (kind.hasColour())
        columns << "yanse";
    columns << "dw"
            << "cplb"
            << "kcsx"
            << "kcxx";
    return columns;
}

// For example, a count of 3 gives "?, ?, ?". Every caller passes a non-empty set.
QString placeholders(qsizetype count) {
    return QStringList(count, QStringLiteral("?")).join(u", ");
}

// The set's order is not fixed, which does not matter because the ids only fill an IN list.
QVariantList ids(const QSet<qint64>& set) {
    QVariantList list;
    for (qint64 id : set)
        list << id;
    return list;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    // Eleven buttons share one row; they give way rather than widen the window past the work area.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    b->setMinimumWidth(48);
    return b;
}

} // namespace

// The picker model is created with its columns before buildScreen binds it to the picker. load
// then runs under ui::guarded, once every control it fills exists.
DocumentWindow::DocumentWindow(const DocumentKind& kind, QWidget* parent)
    : shell::EntryWindow(parent), m_kind(kind), m_posting(kind.stockClass, kind.direction),
      m_header(new db::DataControl(this)), m_lines(new db::DataControl(this)),
      m_pickerModel(new grid::RecordSetModel(pickerColumns(kind), this)) {
    setObjectName(kind.windowName);
    setWindowTitle(kind.caption);
    // Qt deletes the window when it closes, together with the controls parented to it.
    setAttribute(Qt::WA_DeleteOnClose);
    buildScreen();
    ui::guarded(this, [this] { load(); });
}

void DocumentWindow::buildScreen() {
    const QString word = m_kind.directionWord();
    resize(1000, 640);

    m_list = new grid::BoundGrid(this);
    m_list->setObjectName("TDBGrid3");
    m_list->setAccessibleName("TDBGrid3");
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setMinimumWidth(200);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_day = new QDateEdit(this);
    m_day->setObjectName("DTPicker1");
    m_day->setCalendarPopup(true);
    // This is the same month-day-year form that confirm's date message asks the operator to type.
    m_day->setDisplayFormat("MM-dd-yyyy");
    auto* dayLabel = new QLabel(word + "日期:", this);
    dayLabel->setObjectName("Label1_2");
    dayLabel->setBuddy(m_day);

    auto* left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(dayLabel);
    dayRow->addWidget(m_day, 1);
    left->addLayout(dayRow);

    auto* frame3 = new QGroupBox(this);
    frame3->setObjectName("Frame3");
    auto* boxes = new QGridLayout(frame3);
    const QString textCaptions[3] = {word + "单号", word + "日期", "备   注"};
    for (int i = 0; i < 3; ++i) {
        m_text[i] = new QLineEdit(frame3);
        m_text[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // The boxes stay read-only until setEntryState opens them.
        m_text[i]->setReadOnly(true);
        // eventFilter receives these boxes' key presses, and the focus-out of the number box.
        m_text[i]->installEventFilter(this);
    }
    // Where the window alone numbers its documents the number box never takes the focus or typing.
    m_text[0]->setEnabled(m_kind.numberTypedOnAdd);
    const QString comboCaptions[3] = {word + "类型", "仓库名称", "仓 管 员"};
    for (int i = 0; i < 3; ++i) {
        m_combo[i] = new QComboBox(frame3);
        m_combo[i]->setObjectName(QStringLiteral("Combo_%1").arg(i));
        grid::keepTypedText(m_combo[i]); // what the operator types is what the document stores
        m_combo[i]->installEventFilter(this);
        m_combo[i]->lineEdit()->installEventFilter(this);
    }
    m_combo[0]->addItems(m_kind.typeList);
    // Each grid row holds two label/box pairs: a pair's label goes in column 2·column and its box
    // in the next column, so the pairs fill grid columns 0 to 3.
    const auto addRow = [&](int row, int column, int labelIndex, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, frame3);
        label->setObjectName(QStringLiteral("Label1_%1").arg(labelIndex));
        label->setBuddy(box);
        boxes->addWidget(label, row, column * 2);
        boxes->addWidget(box, row, column * 2 + 1);
    };
    // The labels keep the indexes of the label array the stock room's forms numbered them by.
    addRow(0, 0, 0, textCaptions[0], m_text[0]);
    addRow(0, 1, 3, textCaptions[1], m_text[1]);
    addRow(1, 0, 1, comboCaptions[0], m_combo[0]);
    addRow(1, 1, 12, comboCaptions[1], m_combo[1]);
    addRow(2, 0, 9, comboCaptions[2], m_combo[2]);
    addRow(2, 1, 4, textCaptions[2], m_text[2]);
    // The tab order follows the reading order: number, date, type, warehouse, keeper, remark.
    setTabOrder(m_text[0], m_text[1]);
    setTabOrder(m_text[1], m_combo[0]);
    setTabOrder(m_combo[0], m_combo[1]);
    setTabOrder(m_combo[1], m_combo[2]);
    setTabOrder(m_combo[2], m_text[2]);
    boxes->setColumnStretch(4, 2); // the boxes keep their width; the frame's right part stays free

    buildPicker();
    connect(m_picker, &QTableView::clicked, this, [this](const QModelIndex& index) { pick(index.row()); });

    m_linesGrid = new grid::BoundGrid(this);
    m_linesGrid->setObjectName("TDBGrid1");
    m_linesGrid->setAccessibleName("TDBGrid1");
    // Typing in a line cell drives the picker search; see typing.
    connect(m_linesGrid, &grid::BoundGrid::cellTyping, this, &DocumentWindow::typing);
    // Committing the name cell while editing stamps the line with the current number and
    // warehouse, overwriting what it held.
    connect(m_linesGrid, &grid::BoundGrid::columnCommitted, this, [this](int column) {
        if (column == lineColumn("cpmc") && isEditing())
            stampLine(m_lines->currentRow(), false);
    });
    // No line is stored in the entry state without its document's number and warehouse.
    connect(m_lines, &db::DataControl::aboutToWrite, this, [this](int row) {
        if (isEditing())
            stampLine(row, true);
    });
    // While adding, every written line's id is recorded. listLines uses the record to renumber
    // those lines, and cancel uses it to delete them.
    connect(m_lines, &db::DataControl::rowWritten, this, [this](int row) {
        if (m_isAdding)
            m_newLines.insert(m_lines->rowId(row));
    });

    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName("Frame2");
    auto* buttons = new QHBoxLayout(frame2);
    m_first = button(frame2, "cmdqd", "前端");
    m_previous = button(frame2, "cmdxq", "向前");
    m_next = button(frame2, "cmdnext", "向后");
    m_last = button(frame2, "cmdmd", "后端");
    m_add = button(frame2, "Cmdadd", "新增");
    m_edit = button(frame2, "Cmdedit", "编辑");
    m_delete = button(frame2, "Cmddelete", "删除");
    m_ok = button(frame2, "CmdOK", "确认");
    m_cancel = button(frame2, "Cmdcancel", "取消");
    m_print = button(frame2, "Cmdprint", "打印");
    m_return = button(frame2, "Cmdreturn", "返回");
    for (QPushButton* b :
         {m_first, m_previous, m_next, m_last, m_add, m_edit, m_delete, m_ok, m_cancel, m_print, m_return})
        buttons->addWidget(b);

    auto* right = new QVBoxLayout;
    right->addWidget(frame3);
    // Without the strip m_goodsType stays null; load and searchPicker check for that.
    if (m_kind.hasGoodsType())
        right->addWidget(buildGoodsTypeStrip());
    right->addWidget(m_linesGrid, 1);
    right->addWidget(m_pickerArea);
    right->addWidget(frame2);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { jump(false); });
    connect(m_previous, &QPushButton::clicked, this, [this] { step(false); });
    connect(m_next, &QPushButton::clicked, this, [this] { step(true); });
    connect(m_last, &QPushButton::clicked, this, [this] { jump(true); });
    connect(m_add, &QPushButton::clicked, this, &DocumentWindow::addDocument);
    connect(m_edit, &QPushButton::clicked, this, &DocumentWindow::editDocument);
    connect(m_delete, &QPushButton::clicked, this, &DocumentWindow::deleteDocument);
    connect(m_ok, &QPushButton::clicked, this, &DocumentWindow::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &DocumentWindow::cancel);
    connect(m_print, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { printDocument(this, m_kind, m_text[0]->text()); }); });
    connect(m_return, &QPushButton::clicked, this, &DocumentWindow::closeByCode);
    // A new date relists the day's documents only outside the entry state, which is the state in
    // which the add button is enabled.
    connect(m_day, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (m_add->isEnabled())
            ui::guarded(this, [&] { listDay(day); });
    });
    // Picking a warehouse hands its index to chooseWarehouse.
    grid::onPick(m_combo[1], this, [this](int index) { chooseWarehouse(index); });
    // An action re-lists the lines itself, inside its own transaction.
    connect(m_text[0], &QLineEdit::textChanged, this, [this] {
        // m_inAction is set by writeWhole for the length of its action.
        if (!m_inAction)
            ui::guarded(this, [this] { listLines(); });
    });
}

// The picker has a place of its own under the lines, held for as long as a document is entered: showing it
// moves nothing, and the lines stay usable beside eight of its rows with every column in view.
void DocumentWindow::buildPicker() {
    m_pickerArea = new QWidget(this);
    m_picker = new QTableView(m_pickerArea);
    m_picker->setObjectName("TDBGrid2");
    m_picker->setAccessibleName("TDBGrid2");
    m_picker->setModel(m_pickerModel);
    m_picker->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_picker->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Picker columns marked invisible are hidden, such as class and code for kinds that do not
    // show all columns.
    for (int i = 0; i < m_pickerModel->columns().size(); ++i)
        m_picker->setColumnHidden(i, !m_pickerModel->columns().at(i).visible);
    // The name takes what the other columns leave; they take what the rows in view need, at least a
    // caption's width with air around it. Measuring only the rows in view keeps a keystroke over a large
    // catalogue quick.
    QHeaderView* columns = m_picker->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setResizeContentsPrecision(0);
    const QFontMetrics metrics = m_picker->fontMetrics();
    columns->setMinimumSectionSize(metrics.horizontalAdvance(QStringLiteral("库存上限")) +
                                   2 * metrics.height());
    columns->setSectionResizeMode(grid::columnOf(m_pickerModel->columns(), "cpmc"), QHeaderView::Stretch);
    // The picker table stays hidden until searchPicker shows it, even while setEntryState shows
    // its area.
    m_picker->hide();
    auto* area = new QVBoxLayout(m_pickerArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(m_picker);
    constexpr int rowsShown = 8;
    // The fixed height is the header's height plus eight default rows plus the frame on both
    // sides.
    m_pickerArea->setFixedHeight(columns->sizeHint().height() +
                                 rowsShown * m_picker->verticalHeader()->defaultSectionSize() +
                                 2 * m_picker->frameWidth());
    m_pickerArea->hide();
}

QWidget* DocumentWindow::buildGoodsTypeStrip() {
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName("Frame1");
    auto* row = new QHBoxLayout(frame1);
    auto* prompt = new QLabel(m_kind.goodsTypePrompt(), frame1);
    prompt->setObjectName("Label2");
    row->addWidget(prompt);
    m_goodsType = new QButtonGroup(frame1);
    // Each option's id is its index in goodsTypes(); searchPicker and pick use checkedId as that
    // index.
    for (int i = 0; i < goodsTypes().size(); ++i) {
        auto* option = new QRadioButton(goodsTypes().at(i).name, frame1);
        option->setObjectName(goodsTypes().at(i).option);
        m_goodsType->addButton(option, i);
        row->addWidget(option);
    }
    row->addStretch(1);
    // The picker never lists one catalogue while the options name another.
    connect(m_goodsType, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked && !m_picker->isHidden())
            ui::guarded(this, [this] { searchPicker(m_searchName, m_searchSize); });
    });
    return frame1;
}

// The bindings copy the current header row into the boxes, and what is typed back into the row.
void DocumentWindow::bindHeader() {
    // The number is trimmed where it is entered, so header, lines and every comparison share one text.
    grid::FieldBinding::bind(m_header, m_kind.numberColumn(), m_text[0],
                             {{}, [](const QString& text) -> QVariant { return db::vbTrim(text); }});
    grid::FieldBinding::bind(m_header, "djrq", m_text[1],
                             {[](const QVariant& stored) { return db::displayDate(stored); },
                              [](const QString& text) -> QVariant {
                                  const QDate date = db::parseDisplayDate(text);
                                  // An unreadable date is stored as typed; confirm then finds it
                                  // is not an ISO date and refuses to continue.
                                  return date.isValid() ? db::isoDate(date) : text;
                              }});
    grid::FieldBinding::bind(m_header, "beizhu", m_text[2]);
    grid::FieldBinding::bind(m_header, m_kind.typeColumn(), m_combo[0]);
    grid::FieldBinding::bind(m_header, "ckmc", m_combo[1]);
    grid::FieldBinding::bind(m_header, "cgy", m_combo[2]);
}

void DocumentWindow::load() {
    {
        const QSignalBlocker blocker(m_day); // setting today is no choice of the operator's
        m_day->setDate(ui::prompter().now().date());
    }
    // The first goods type starts checked, so checkedId is never -1 while the strip exists.
    if (m_goodsType)
        m_goodsType->button(0)->setChecked(true);
    shell::place(this);
    // The edit and delete buttons are shown only to operators with those rights.
    m_edit->setVisible(app::context().rightModify);
    m_delete->setVisible(app::context().rightDelete);
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    combo_load();
    // The header query must exist before the list and the boxes are bound to it; it lists the
    // chosen day's documents ordered by number.
    m_header->setQuery(m_kind.headerTable, "djrq = ?", {db::isoDate(m_day->date())}, m_kind.numberColumn());
    m_header->refresh();
    m_list->bind(m_header, {{m_kind.numberColumn(), m_kind.directionWord() + "单号"}, {"ckmc", "仓库名称"}});
    bindHeader();
    // bindHeader has already put the current document's number in the box, so the lines listed
    // here are that document's.
    listLines();
    m_linesGrid->bind(m_lines, lineColumns(m_kind));
    // The combos stay disabled until setEntryState enables them for entry.
    for (QComboBox* combo : m_combo)
        combo->setEnabled(false);
}

void DocumentWindow::listDay(const QDate& day) {
    m_header->setQuery(m_kind.headerTable, "djrq = ?", {db::isoDate(day)}, m_kind.numberColumn());
    m_header->refresh();
}

// Run on every change of the number box outside an action, and inside writeWhole's transaction
// after each action.
void DocumentWindow::listLines() {
    m_linesGrid->commitEdit();
    m_lines->update(); // a line being typed is stored before another document's lines are listed
    // The lines of a new document follow its number when the number is typed over.
    if (m_isAdding && !m_newLines.isEmpty())
        db::exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id IN (%3)")
                     .arg(m_kind.linesTable, m_kind.numberColumn(), placeholders(m_newLines.size())),
                 QVariantList{number()} + ids(m_newLines));
    // The lines query follows the trimmed number currently in the box.
    m_lines->setQuery(m_kind.linesTable, m_kind.numberColumn() + " = ?", {number()});
    m_lines->refresh();
}

// The warehouse and keeper lists are refilled from their tables; the type list is fixed at build
// time.
void DocumentWindow::combo_load() {
    grid::refillList(m_combo[1], "SELECT DISTINCT bmmc FROM sys_bmsz");
    grid::refillList(m_combo[2], "SELECT DISTINCT name FROM sys_gzry WHERE zhwu LIKE '%%'");
}

bool DocumentWindow::isEditing() const {
    // Only setEntryState enables the cancel button, and load disables it, so this is true exactly
    // in the entry state.
    return m_cancel->isEnabled();
}

void DocumentWindow::setEntryState(bool entry) {
    for (QPushButton* b : {m_add, m_edit, m_delete, m_return, m_first, m_previous, m_next, m_last, m_print})
        b->setEnabled(!entry);
    m_ok->setEnabled(entry);
    m_cancel->setEnabled(entry);
    m_list->setEnabled(!entry);
    // The number box is writable only while adding a kind whose numbers are typed.
    m_text[0]->setReadOnly(!(entry && m_isAdding && m_kind.numberTypedOnAdd));
    m_text[1]->setReadOnly(!entry);
    m_text[2]->setReadOnly(!entry);
    for (QComboBox* combo : m_combo)
        combo->setEnabled(entry);
    m_linesGrid->setEditable(entry);
    // The picker's area is reserved for the whole entry state; the table inside it appears only
    // after a search.
    m_pickerArea->setVisible(entry);
    if (!entry)
        m_picker->hide();
}

QString DocumentWindow::number() const {
    return db::vbTrim(m_text[0]->text());
}

bool DocumentWindow::listedDocument() const {
    // True only for a stored document, not for a new header row that is still pending.
    return m_header->hasCurrent() && !m_header->isPending(m_header->currentRow());
}

// Lines are read from the database, not from the lines control, so stock moves follow what is
// stored.
db::RecordSet DocumentWindow::linesOf(const QString& number) const {
    return db::query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_kind.linesTable, m_kind.numberColumn()),
        {number});
}

void DocumentWindow::moveStock(StockMove move, const QString& number) {
    // An empty number or a document without lines moves no stock.
    if (number.isEmpty())
        return;
    const db::RecordSet lines = linesOf(number);
    if (lines.recordCount() == 0)
        return;
    if (move == StockMove::Post)
        m_posting.post(lines);
    else
        m_posting.unpost(lines);
}

// Checkpoints and the adding state are saved before the action runs. m_inAction keeps textChanged
// from relisting in the middle of the action, and QScopedValueRollback clears it again on return.
// The action, the relisting and the commit share one transaction. On failure the saved state is
// put back, because the rolled-back rows are pending in the controls again. Returns whether the
// transaction committed.
bool DocumentWindow::writeWhole(const std::function<void()>& action) {
    const auto headerBefore = m_header->checkpoint();
    const auto linesBefore = m_lines->checkpoint();
    const bool wasAdding = m_isAdding;
    const QSet<qint64> newLinesBefore = m_newLines;
    const QScopedValueRollback inAction(m_inAction, true);
    const bool done = ui::guarded(this, [&] {
        db::Transaction transaction;
        action();
        listLines();
        transaction.commit();
    });
    if (!done) { // the rows the controls wrote were rolled back: they hold them as pending again
        m_isAdding = wasAdding;
        m_newLines = newLinesBefore;
        m_header->restore(headerBefore);
        m_lines->restore(linesBefore);
    }
    return done;
}

void DocumentWindow::addDocument() {
    const QDate today = ui::prompter().now().date();
    QString number;
    // The number is proposed before anything changes, so a failed proposal leaves the window as it
    // was.
    if (!ui::guarded(this, [&] { number = nextDocumentNumber(m_kind, today); }))
        return;
    m_isAdding = true;
    setEntryState(true);
    const bool done = ui::guarded(this, [&] {
        // The new header row is added with the list positioned on its last document.
        if (m_header->recordCount() > 0)
            m_header->moveLast();
        m_header->addNew();
        // Setting the number fires textChanged, which lists the lines already held under the
        // proposed number.
        m_text[0]->setText(number);
        m_text[1]->setText(db::displayDate(today));
        grid::showText(m_combo[0], m_kind.defaultType);
        grid::showText(m_combo[1], m_kind.defaultWarehouse);
    });
    if (!done) {
        // A failed start drops the pending header row and leaves the entry state again.
        m_header->cancelBatch();
        m_isAdding = false;
        setEntryState(false);
    }
}

void DocumentWindow::editDocument() {
    // Only a stored document can be edited.
    if (!listedDocument())
        return;
    // The document's stock is unposted before its lines can change, so that confirm can post the
    // edited lines. The window enters the entry state only if the unposting committed.
    if (writeWhole([this] { moveStock(StockMove::Unpost, number()); }))
        setEntryState(true);
}

void DocumentWindow::confirm() {
    m_linesGrid->commitEdit();
    // The date is checked only on a header row that has unwritten changes.
    if (m_header->hasCurrent() && m_header->isPending(m_header->currentRow()) &&
        !db::fromIsoDate(m_header->value("djrq")).isValid()) {
        ui::exclamation(this, QStringLiteral("%1日期不正确，请按“月-日-年”输入，例如 04-19-2004！")
                                  .arg(m_kind.directionWord()));
        m_text[1]->setFocus();
        return;
    }
    const QString number = this->number();
    if (number.isEmpty()) {
        ui::stop(this, m_kind.directionWord() + QStringLiteral("单号不能为空！"));
        m_text[0]->setFocus();
        return;
    }
    bool taken = false;
    // The number must be free only when adding; an edited document keeps its own number.
    if (m_isAdding && !ui::guarded(this, [&] { taken = numberExists(m_kind, number); }))
        return;
    if (taken) {
        ui::stop(this, m_kind.duplicateMessage());
        return;
    }
    // Lines are written before the header, and stock is posted from the lines just stored, all in
    // one transaction.
    const bool done = writeWhole([&] {
        m_lines->updateBatch();
        m_header->updateBatch();
        moveStock(StockMove::Post, number);
        if (m_isAdding) { // the day's list again; its last document becomes current
            m_header->refresh();
            m_header->moveLast();
        }
        m_isAdding = false;
        // The new-line record is cleared once the document is stored, so a later cancel cannot
        // delete these lines.
        m_newLines.clear();
    });
    if (!done)
        return;
    setEntryState(false);
    // The lists are refilled after each confirmed document.
    combo_load();
}

void DocumentWindow::cancel() {
    // What is being typed stays in its cell unless the cancel takes effect.
    const grid::BoundGrid::TypedCell typed = m_linesGrid->takeEdit();
    const QString number = this->number();
    const bool done = writeWhole([&] {
        // Line edits that were never written are dropped first.
        m_lines->cancelUpdate();
        if (m_isAdding) {
            // Lines written while adding are deleted by id, wherever their number now points.
            if (!m_newLines.isEmpty())
                db::exec(QStringLiteral("DELETE FROM %1 WHERE id IN (%2)")
                             .arg(m_kind.linesTable, placeholders(m_newLines.size())),
                         ids(m_newLines));
            // The lines listed under the new number go too, unless the number is a stored document's.
            if (!numberExists(m_kind, number))
                db::exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                             .arg(m_kind.linesTable, m_kind.numberColumn()),
                         {number});
        }
        // The header row's unwritten changes are dropped, which also puts the stored number back
        // in the box.
        m_header->cancelBatch();
        // An edited document's stock, unposted by editDocument, is posted again from its stored
        // lines under the restored number.
        if (!m_isAdding)
            moveStock(StockMove::Post, this->number());
        m_isAdding = false;
        m_newLines.clear();
        if (m_header->recordCount() > 0)
            m_header->moveFirst();
    });
    if (!done) {
        // If the cancel failed, the cell being typed gets its text back and the entry state stays.
        m_linesGrid->resumeEdit(typed);
        return;
    }
    setEntryState(false);
    m_text[0]->setFocus();
}

void DocumentWindow::deleteDocument() {
    // Only a stored document can be deleted, and only after the operator says yes.
    if (!listedDocument() || !ui::question(this, QStringLiteral("是否真的删除当前记录 ？")))
        return;
    const QString number = this->number();
    writeWhole([&] {
        if (!number.isEmpty()) {
            // Stock is unposted before the lines are deleted, because moveStock reads the stored
            // lines.
            moveStock(StockMove::Unpost, number);
            db::exec(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_kind.linesTable, m_kind.numberColumn()),
                {number});
        }
        m_header->deleteCurrent();
        if (m_header->recordCount() > 0)
            m_header->refresh();
    });
}

// Moves one document forward or back. Running past either end beeps and returns to the last or
// first document; for example, moveNext on the last document reaches eof, beeps and moves back to
// the last. An empty list does nothing and does not beep.
void DocumentWindow::step(bool forward) {
    ui::guarded(this, [&] {
        const auto pastTheEnd = [&] { return forward ? m_header->eof() : m_header->bof(); };
        if (!pastTheEnd())
            forward ? m_header->moveNext() : m_header->movePrevious();
        if (pastTheEnd() && m_header->recordCount() > 0) {
            ui::prompter().beep();
            forward ? m_header->moveLast() : m_header->moveFirst();
        }
    });
}

void DocumentWindow::jump(bool toLast) {
    ui::guarded(this, [&] {
        if (m_header->recordCount() > 0)
            toLast ? m_header->moveLast() : m_header->moveFirst();
    });
}

void DocumentWindow::chooseWarehouse(int index) {
    // The warehouse is pushed to the lines only in the entry state.
    if (m_add->isEnabled())
        return;
    m_linesGrid->commitEdit();
    const QString warehouse = m_combo[1]->itemText(index);
    // The current line is stored first; then every stored line of the number takes the chosen
    // warehouse, and writeWhole relists them.
    writeWhole([&] {
        m_lines->update();
        db::exec(QStringLiteral("UPDATE %1 SET ckmc = ? WHERE %2 = ?")
                     .arg(m_kind.linesTable, m_kind.numberColumn()),
                 {warehouse, number()});
    });
}

void DocumentWindow::checkDuplicateNumber() {
    // The number is checked only while a new document is being entered.
    if (!m_isAdding || m_add->isEnabled())
        return;
    ui::guarded(this, [this] {
        if (!number().isEmpty() && numberExists(m_kind, number())) {
            ui::stop(this, m_kind.duplicateMessage());
            // Clearing the box fires textChanged and relists the lines under the empty number.
            m_text[0]->clear();
        }
    });
}

int DocumentWindow::lineColumn(const QString& field) const {
    return grid::columnOf(m_linesGrid->columns(), field);
}

// Returns an empty text when the grid's current row has no stored line behind it, such as the
// grid's place for a new row.
QString DocumentWindow::lineText(const QString& field) const {
    const int row = m_linesGrid->currentGridRow();
    if (row < 0 || row >= m_lines->recordCount())
        return QString();
    return db::vbText(m_lines->valueAt(row, field));
}

// Typing in the name cell searches by the name alone. Typing in the size cell searches by size
// only when the current line already has a name.
void DocumentWindow::typing(int column, const QString& text) {
    ui::guarded(this, [&] {
        if (column == lineColumn("cpmc")) {
            searchPicker(db::vbTrim(text), QString());
        } else if (column == lineColumn("gg")) {
            const QString name = db::vbTrim(lineText("cpmc"));
            if (!name.isEmpty())
                searchPicker(name, db::vbTrim(text));
        }
    });
}

// The catalogue is that of the checked goods type, or the kind's own when there is no strip. The
// type and search terms are remembered, so that toggling a type repeats the search and pick stamps
// the type.
void DocumentWindow::searchPicker(const QString& name, const QString& size) {
    const int goodsType = m_goodsType ? m_goodsType->checkedId() : -1;
    const Catalogue catalogue = goodsType >= 0 ? goodsTypes().at(goodsType).catalogue : m_kind.catalogue;
    m_picker->show();
    m_pickerModel->setRecordSet(searchCatalogue(catalogue, name, size));
    m_pickerGoodsType = goodsType;
    m_searchName = name;
    m_searchSize = size;
}

void DocumentWindow::pick(int row) {
    // A pick counts only in the entry state and only for a row the picker model holds.
    if (m_add->isEnabled() || row < 0 || row >= m_pickerModel->rowCount())
        return;
    ui::guarded(this, [&] {
        m_linesGrid->commitEdit();
        const int gridRow = m_linesGrid->currentGridRow();
        // A grid row beyond the stored lines means a new line; otherwise the picked values go into
        // the current line.
        if (gridRow < 0 || gridRow >= m_lines->recordCount())
            m_lines->addNew();
        else
            m_lines->moveTo(gridRow);
        for (const QString& column : copiedColumns(m_kind))
            m_lines->setValue(column,
                              m_pickerModel->valueAt(row, grid::columnOf(m_pickerModel->columns(), column)));
        // The goods type is that of the catalogue the picked row was read from.
        if (m_pickerGoodsType >= 0) {
            const GoodsType& type = goodsTypes().at(m_pickerGoodsType);
            m_lines->setValue("cp_lx", type.name);
            if (!type.colour.isNull())
                m_lines->setValue("yanse", type.colour);
        }
        // The picked line is stamped with the current number and warehouse, overwriting what it
        // held.
        stampLine(m_lines->currentRow(), false);
    });
}

// With onlyMissing, only empty fields are filled; without it, the number and warehouse are always
// overwritten.
void DocumentWindow::stampLine(int row, bool onlyMissing) {
    if (row < 0 || row >= m_lines->recordCount())
        return;
    const auto stamp = [&](const QString& field, const QString& value) {
        if (!onlyMissing || db::vbText(m_lines->valueAt(row, field)).isEmpty())
            m_lines->setValueAt(row, field, value);
    };
    stamp(m_kind.numberColumn(), number());
    stamp("ckmc", db::vbTrim(m_combo[1]->currentText()));
}

// Returns false only when the window is still editing after a cancel was tried, that is, when the
// cancel failed.
bool DocumentWindow::abandonEdit() {
    if (isEditing())
        cancel();
    return !isEditing();
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    // The focus-out is checked and then still passed on to the box.
    if (watched == m_text[0] && event->type() == QEvent::FocusOut)
        checkDuplicateNumber();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter keys are handled by enterMovesOn, which the window's base provides.
    if (enterMovesOn(key))
        return true;
    // Down and Up go round the text boxes, passing over a disabled number box.
    if (shell::moveRoundBoxes({m_text[0], m_text[1], m_text[2]}, watched, key->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace documents
