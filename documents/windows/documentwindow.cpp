#include "documents/windows/documentwindow.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/dates.h"
#include "app/db/statements/vbtext.h"
#include "app/grid/boundgrid.h"
#include "app/grid/fieldbinding.h"
#include "app/grid/listfill.h"
#include "app/grid/nuldropper.h"
#include "app/grid/recordsetmodel.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"
#include "documents/cataloguesearch.h"
#include "documents/documententry.h"
#include "documents/windows/documentprint.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <utility>

namespace documents {
namespace {

QList<kinds::GridColumn> lineColumns(const DocumentKind& kind) {
    const QString& item = kind.itemWord;
    const bool shown = kind.allColumnsShown;
    QList<kinds::GridColumn> columns{
        {"cpbh", item + "编号", shown},
        {"cpmc", item + "名称"},
        {"gg", "规格尺寸"},
        {"caizh", "材质"},
    };
    if (kind.hasColour())
        columns << kinds::GridColumn{"yanse", "颜色"};
    // A line's number and warehouse are its document's, stamped on every write.
    columns << kinds::GridColumn{"dw", "单位"} << kinds::GridColumn{"sl", "数量", true, true}
            << kinds::GridColumn{kind.numberColumn(), kind.directionWord() + "单号", shown, false, true}
            << kinds::GridColumn{"cplb", item + "类别", shown}
            << kinds::GridColumn{"ckmc", "仓库名称", shown, false, true}
            << kinds::GridColumn{"kcsx", "库存上限", shown} << kinds::GridColumn{"kcxx", "库存下限", shown};
    if (kind.hasGoodsType())
        columns << kinds::GridColumn{"cp_lx", "残品类型", shown};
    return columns;
}

QList<kinds::GridColumn> pickerColumns(const DocumentKind& kind) {
    QList<kinds::GridColumn> columns{{"cpmc", kind.pickerNameCaption}, {"gg", "规格尺寸"}, {"caizh", "材质"}};
    if (kind.hasColour())
        columns << kinds::GridColumn{"yanse", "颜色"};
    columns << kinds::GridColumn{"dw", "单位"} << kinds::GridColumn{"kcsx", "库存上限"}
            << kinds::GridColumn{"kcxx", "库存下限"}
            << kinds::GridColumn{"cplb", kind.pickerClassCaption, kind.allColumnsShown}
            << kinds::GridColumn{"cpbh", kind.itemWord + "编号", kind.allColumnsShown};
    return columns;
}

shell::RecordDesign design() {
    return {.askBeforeDelete = true, .editBeforeDelete = true};
}

} // namespace

DocumentWindow::DocumentWindow(const DocumentKind& kind, QWidget* parent)
    : DocumentWindow(kind, new DocumentEntry(kind), parent) {}

DocumentWindow::DocumentWindow(const DocumentKind& kind, DocumentEntry* entry, QWidget* parent)
    : RecordWindow(kind.windowName, kind.caption, design(), parent, entry->header()), m_kind(kind),
      m_entry(entry), m_pickerModel(new grid::RecordSetModel(pickerColumns(kind), this)) {
    m_entry->setParent(this);
    buildScreen();
    start();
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
    addRecordList(m_list);
    m_day = new QDateEdit(this);
    m_day->setObjectName("DTPicker1");
    m_day->setCalendarPopup(true);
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

    QWidget* headerBoxes = buildHeaderBoxes();
    m_linesGrid = new grid::BoundGrid(this);
    m_linesGrid->setObjectName("TDBGrid1");
    m_linesGrid->setAccessibleName("TDBGrid1");
    connect(m_linesGrid, &grid::BoundGrid::cellTyping, this, &DocumentWindow::typing);
    connect(m_linesGrid, &grid::BoundGrid::columnCommitted, this, [this](int column) {
        if (column == lineColumn("cpmc") && isChanging())
            m_entry->stampLine(m_entry->lines()->currentRow());
    });

    m_print = makeButton("Cmdprint", "打印");
    addBrowseOnly(m_print);
    QWidget* goodsTypes = m_kind.hasGoodsType() ? buildGoodsTypeStrip() : nullptr;
    QWidget* buttons = buttonBar({m_print});
    // Tab runs from the list through the boxes and grids to the buttons in the order of their row, then
    // to the goods types; the list has the focus when the window opens.
    QList<QWidget*> chain{m_linesGrid};
    for (int i = 0; i < buttons->layout()->count(); ++i)
        chain << buttons->layout()->itemAt(i)->widget();
    setTabChain(chain);
    m_list->setFocus();

    auto* right = new QVBoxLayout;
    right->addWidget(headerBoxes);
    if (goodsTypes)
        right->addWidget(goodsTypes);
    right->addWidget(m_linesGrid, 1);
    right->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    connect(m_print, &QPushButton::clicked, this, [this] {
        ui::guarded(this,
                    [this] { printDocument(this, m_kind, m_numberBox->text(), m_entry->documentId()); });
    });
    connect(m_day, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (isChanging())
            return;
        ui::guarded(this, [&] {
            m_entry->listDay(day);
            showNumber();
        });
    });
    grid::onPick(m_warehouseBox, this, [this](int index) { chooseWarehouse(index); });
    connect(m_numberBox, &QLineEdit::textChanged, this, &DocumentWindow::numberTyped);
    connect(m_numberBox, &QLineEdit::editingFinished, this, &DocumentWindow::checkDuplicateNumber);
}

// Frame3: the header boxes with their labels.
QWidget* DocumentWindow::buildHeaderBoxes() {
    const QString word = m_kind.directionWord();
    auto* frame3 = new QGroupBox(this);
    frame3->setObjectName("Frame3");
    auto* boxes = new QGridLayout(frame3);
    const auto lineBox = [&](int index) {
        auto* box = new QLineEdit(frame3);
        box->setObjectName(QStringLiteral("Text1_%1").arg(index));
        box->setReadOnly(true);
        return box;
    };
    m_numberBox = lineBox(0);
    m_dateBox = lineBox(1);
    m_remarkBox = lineBox(2);
    // Where the window alone numbers its documents the number box never takes the focus or typing.
    m_numberBox->setEnabled(m_kind.numberTypedOnAdd);
    m_numberBox->installEventFilter(this);
    grid::dropNulIn(m_numberBox);
    const auto listBox = [&](int index) {
        auto* box = new QComboBox(frame3);
        box->setObjectName(QStringLiteral("Combo_%1").arg(index));
        grid::keepTypedText(box); // what the operator types is what the document stores
        grid::pickByWheelOnlyInFocus(box);
        return box;
    };
    m_typeBox = listBox(0);
    m_warehouseBox = listBox(1);
    m_storekeeperBox = listBox(2);
    m_typeBox->addItems(m_kind.typeList);
    const auto addRow = [&](int row, int column, int labelIndex, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, frame3);
        label->setObjectName(QStringLiteral("Label1_%1").arg(labelIndex));
        label->setBuddy(box);
        boxes->addWidget(label, row, column * 2);
        boxes->addWidget(box, row, column * 2 + 1);
    };
    // The labels keep the indexes of the label array the stock room's forms numbered them by.
    addRow(0, 0, 0, word + "单号", m_numberBox);
    addRow(0, 1, 3, word + "日期", m_dateBox);
    addRow(1, 0, 1, word + "类型", m_typeBox);
    addRow(1, 1, 12, "仓库名称", m_warehouseBox);
    addRow(2, 0, 9, "仓 管 员", m_storekeeperBox);
    addRow(2, 1, 4, "备   注", m_remarkBox);
    for (QWidget* input : {static_cast<QWidget*>(m_dateBox), static_cast<QWidget*>(m_remarkBox),
                           static_cast<QWidget*>(m_typeBox), static_cast<QWidget*>(m_warehouseBox),
                           static_cast<QWidget*>(m_storekeeperBox)})
        addInput(input);
    setTabChain({m_numberBox, m_dateBox, m_typeBox, m_warehouseBox, m_storekeeperBox, m_remarkBox});
    // Down and Up go round the text boxes, passing over a disabled number box.
    setArrowCycle({m_numberBox, m_dateBox, m_remarkBox});

    buildPicker(boxes);
    return frame3;
}

// The picker lies in the header frame's right part, beside the boxes, and keeps its place there while it
// is hidden: the frame is always as tall as eight of its rows, so showing or hiding it moves nothing, and
// the lines stay usable beneath it with every column of the picker in view.
void DocumentWindow::buildPicker(QGridLayout* headerBoxes) {
    m_picker = new QTableView(headerBoxes->parentWidget());
    m_picker->setObjectName("TDBGrid2");
    m_picker->setAccessibleName("TDBGrid2");
    m_picker->setModel(m_pickerModel);
    m_picker->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_picker->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < m_pickerModel->columns().size(); ++i)
        m_picker->setColumnHidden(i, !m_pickerModel->columns().at(i).visible);
    // The name takes what the other columns leave; they take what their captions and the rows in view
    // need, at least a four-character caption's width, so that every column fits beside the boxes.
    // Measuring only the rows in view keeps a keystroke over a large catalogue quick.
    QHeaderView* columns = m_picker->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setResizeContentsPrecision(0);
    const QFontMetrics metrics = m_picker->fontMetrics();
    columns->setMinimumSectionSize(metrics.horizontalAdvance(QStringLiteral("库存上限")));
    columns->setSectionResizeMode(kinds::columnOf(m_pickerModel->columns(), "cpmc"), QHeaderView::Stretch);
    constexpr int rowsShown = 8;
    m_picker->setFixedHeight(columns->sizeHint().height() +
                             rowsShown * m_picker->verticalHeader()->defaultSectionSize() +
                             2 * m_picker->frameWidth());
    QSizePolicy place = m_picker->sizePolicy();
    place.setRetainSizeWhenHidden(true);
    m_picker->setSizePolicy(place);
    m_picker->hide();
    // Beside the three rows of boxes, which keep to the top; the boxes keep their width.
    headerBoxes->addWidget(m_picker, 0, 4, 4, 1);
    headerBoxes->setRowStretch(3, 1);
    headerBoxes->setColumnStretch(4, 1);
    connect(m_picker, &QTableView::clicked, this, [this](const QModelIndex& index) { pick(index.row()); });
}

QWidget* DocumentWindow::buildGoodsTypeStrip() {
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName("Frame1");
    auto* row = new QHBoxLayout(frame1);
    auto* prompt = new QLabel(m_kind.goodsTypePrompt(), frame1);
    prompt->setObjectName("Label2");
    row->addWidget(prompt);
    m_goodsType = new QButtonGroup(frame1);
    for (int i = 0; i < goodsTypes().size(); ++i) {
        auto* option = new QRadioButton(goodsTypes().at(i).name, frame1);
        option->setObjectName(goodsTypes().at(i).option);
        m_goodsType->addButton(option, i);
        row->addWidget(option);
    }
    row->addStretch(1);
    // The options have no action of their own: the choice is read when the picker is filled and again
    // when an item is picked.
    return frame1;
}

void DocumentWindow::bindHeader() {
    db::DataControl* header = m_entry->header();
    grid::FieldBinding::bind(header, "djrq", m_dateBox,
                             {[](const QVariant& stored) { return db::displayDate(stored); },
                              [](const QString& text) -> QVariant {
                                  const QDate date = db::parseDisplayDate(text);
                                  return date.isValid() ? db::isoDate(date) : text;
                              }});
    grid::FieldBinding::bind(header, "beizhu", m_remarkBox);
    grid::FieldBinding::bind(header, m_kind.typeColumn(), m_typeBox);
    grid::FieldBinding::bind(header, "ckmc", m_warehouseBox);
    grid::FieldBinding::bind(header, "cgy", m_storekeeperBox);
}

void DocumentWindow::load() {
    {
        const QSignalBlocker blocker(m_day); // setting today is no choice of the operator's
        m_day->setDate(ui::prompter().now().date());
    }
    if (m_goodsType)
        m_goodsType->button(0)->setChecked(true);
    combo_load();
    m_entry->listDay(m_day->date());
    m_list->bind(m_entry->header(),
                 {{m_kind.numberColumn(), m_kind.directionWord() + "单号"}, {"ckmc", "仓库名称"}});
    bindHeader();
    showNumber();
    m_linesGrid->bind(m_entry->lines(), lineColumns(m_kind));
}

void DocumentWindow::combo_load() {
    grid::refillList(m_warehouseBox, &warehouseNames);
    grid::refillList(m_storekeeperBox, &storekeeperNames);
}

void DocumentWindow::showNumber() {
    const QSignalBlocker blocker(m_numberBox);
    m_numberBox->setText(m_entry->numberText());
}

// A number typed over a new document's: its lines follow it. However the text arrived (pasted, put in
// by an input tool or the accessibility interface, with the focus left where it was), a stored
// document's number is refused at once; typed key by key, it is checked when the clerk leaves the box,
// since a number on its way to a longer one may pass a stored one. A box closed to typing (browse, an
// edit, a kind that numbers alone) takes nothing, whatever sets its text: it shows the number again.
void DocumentWindow::numberTyped(const QString& text) {
    const bool keyTyped = std::exchange(m_keyTyping, false);
    if (mode() != Mode::Adding || m_numberBox->isReadOnly()) {
        showNumber();
        return;
    }
    m_linesGrid->commitEdit();
    if (!ui::guarded(this, [&] { m_entry->retypeNumber(text); }))
        showNumber();
    else if (!keyTyped)
        checkDuplicateNumber();
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_numberBox && event->type() == QEvent::KeyPress)
        m_keyTyping = !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
    else if (watched == m_numberBox && event->type() == QEvent::KeyRelease)
        m_keyTyping = false;
    return RecordWindow::eventFilter(watched, event);
}

void DocumentWindow::modeChanged(bool changing) {
    m_numberBox->setReadOnly(!(changing && mode() == Mode::Adding && m_kind.numberTypedOnAdd));
    m_linesGrid->setEditable(changing);
    if (!changing)
        m_picker->hide();
}

void DocumentWindow::addRecord() {
    m_entry->addDocument(ui::prompter().now().date());
    showNumber();
}

bool DocumentWindow::editRecord() {
    if (!m_entry->hasStoredDocument())
        return false;
    if (m_entry->hasNumberlessDocument()) {
        ui::stop(this,
                 QStringLiteral("这张单据没有%1单号，不能编辑，只能删除。").arg(m_kind.directionWord()));
        return false;
    }
    m_entry->editDocument();
    return true;
}

void DocumentWindow::endTyping(bool keep) {
    // What is being typed stays in its cell unless the cancel takes effect.
    if (keep)
        m_linesGrid->commitEdit();
    else
        m_typed = m_linesGrid->takeEdit();
}

void DocumentWindow::resumeTyping() {
    m_linesGrid->resumeEdit(m_typed);
}

bool DocumentWindow::acceptConfirm() {
    DocumentEntry::Refusal refusal = DocumentEntry::Refusal::None;
    if (!ui::guarded(this, [&] { refusal = m_entry->confirmRefusal(); }))
        return false;
    switch (refusal) {
    case DocumentEntry::Refusal::None:
        return true;
    case DocumentEntry::Refusal::BadDate:
        ui::exclamation(this, QStringLiteral("%1日期不正确，请按“月-日-年”输入，例如 04-19-2004！")
                                  .arg(m_kind.directionWord()));
        m_dateBox->setFocus();
        break;
    case DocumentEntry::Refusal::NoNumber:
        ui::exclamation(this, m_kind.directionWord() + QStringLiteral("单号不能为空！"));
        m_numberBox->setFocus();
        break;
    case DocumentEntry::Refusal::NumberTaken:
        ui::stop(this, m_kind.duplicateMessage());
        break;
    }
    return false;
}

void DocumentWindow::confirmRecord() {
    m_entry->confirmDocument();
}

void DocumentWindow::afterConfirm() {
    showNumber();
    combo_load();
}

void DocumentWindow::cancelRecord() {
    m_entry->cancelDocument();
}

void DocumentWindow::afterCancel() {
    showNumber();
    m_numberBox->setFocus();
}

bool DocumentWindow::acceptDelete() {
    return m_entry->hasStoredDocument();
}

void DocumentWindow::deleteRecord() {
    m_entry->deleteDocument();
}

void DocumentWindow::afterDelete() {
    showNumber();
}

void DocumentWindow::currentMoved() {
    m_entry->listLines();
    showNumber();
}

void DocumentWindow::chooseWarehouse(int index) {
    if (!isChanging())
        return;
    m_linesGrid->commitEdit();
    const QString warehouse = m_warehouseBox->itemText(index);
    ui::guarded(this, [&] { m_entry->changeWarehouse(warehouse); });
}

void DocumentWindow::checkDuplicateNumber() {
    if (mode() != Mode::Adding)
        return;
    ui::guarded(this, [this] {
        if (m_entry->numberTaken()) {
            ui::stop(this, m_kind.duplicateMessage());
            m_numberBox->clear();
        }
    });
}

int DocumentWindow::lineColumn(const QString& field) const {
    return kinds::columnOf(m_linesGrid->columns(), field);
}

QString DocumentWindow::lineText(const QString& field) const {
    const int row = m_linesGrid->currentGridRow();
    if (row < 0 || row >= m_entry->lines()->recordCount())
        return QString();
    return db::vbText(m_entry->lines()->valueAt(row, field));
}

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

const GoodsType* DocumentWindow::chosenGoodsType() const {
    return m_goodsType ? &goodsTypes().at(m_goodsType->checkedId()) : nullptr;
}

void DocumentWindow::searchPicker(const QString& name, const QString& size) {
    const GoodsType* goodsType = chosenGoodsType();
    m_picker->show();
    m_pickerModel->setRecordSet(
        searchCatalogue(goodsType ? goodsType->catalogue : m_kind.catalogue, name, size));
}

void DocumentWindow::pick(int row) {
    if (!isChanging() || row < 0 || row >= m_pickerModel->rowCount())
        return;
    ui::guarded(this, [&] {
        m_linesGrid->commitEdit();
        m_entry->pickItem(m_linesGrid->currentGridRow(), m_pickerModel->recordSet(), row, chosenGoodsType());
    });
}

} // namespace documents
