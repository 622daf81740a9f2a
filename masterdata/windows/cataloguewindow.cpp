#include "masterdata/windows/cataloguewindow.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/vbtext.h"
#include "app/grid/boundgrid.h"
#include "app/grid/fieldbinding.h"
#include "app/grid/listfill.h"
#include "app/ui/failures.h"
#include "masterdata/catalogueentry.h"
#include "masterdata/cataloguekind.h"
#include "masterdata/windows/catalogueprint.h"
#include "masterdata/windows/recordlist.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {
namespace {

// Columns of the lines grid; the value lists and the stamp address them by these positions.
enum LineColumn { Size, Material, Colour, Unit, Upper, Lower, Price, Code, Class, Name };

QList<kinds::GridColumn> lineColumns(const CatalogueKind& kind) {
    return {{"gg", "规格"},
            {"caizh", "材质"},
            {"yanse", "颜色"},
            {"dw", "单位"},
            {"KCSX", "库存上限"},
            {"KCXX", "库存下限"},
            {"gys_DJ", "货品单价", false},
            {"cpbh", kind.itemWord + "编码", false},
            {"cplb", kind.itemWord + "类别", false},
            {"cpmc", kind.itemWord + "名称", false}};
}

shell::RecordDesign design() {
    return {.askBeforeDelete = true};
}

} // namespace

CatalogueWindow::CatalogueWindow(const CatalogueKind& kind, QWidget* parent)
    : CatalogueWindow(kind, new CatalogueEntry(kind), parent) {}

CatalogueWindow::CatalogueWindow(const CatalogueKind& kind, CatalogueEntry* entry, QWidget* parent)
    : RecordWindow(kind.windowName, kind.caption, design(), parent, entry->items()), m_kind(kind),
      m_entry(entry) {
    m_entry->setParent(this);
    buildScreen();
    start();
}

void CatalogueWindow::buildScreen() {
    resize(1000, 640);
    m_search = new QLineEdit(this);
    m_search->setObjectName("Text1");
    auto* searchLabel = new QLabel(m_kind.searchLabel, this);
    searchLabel->setBuddy(m_search);
    m_list = recordList(this);
    auto* left = new QVBoxLayout;
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    left->addLayout(searchRow);
    left->addWidget(m_list, 1);

    auto* frame = new QGroupBox(this);
    frame->setObjectName("Frame1");
    auto* boxes = new QGridLayout(frame);
    const auto lineBox = [frame](int index) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("Text_%1").arg(index));
        return box;
    };
    m_codeBox = lineBox(0);
    m_nameBox = lineBox(1);
    m_remarkBox = lineBox(2);
    m_classBox = new QComboBox(frame);
    m_classBox->setObjectName("Combo_0");
    grid::keepTypedText(m_classBox);
    grid::pickByWheelOnlyInFocus(m_classBox);
    // The code is the window's own: shown, never typed.
    m_codeBox->setEnabled(false);
    m_codeBox->setAccessibleName(m_kind.itemWord + "编号");
    boxes->addWidget(m_codeBox, 0, 1);
    const auto addRow = [&](int row, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, frame);
        label->setBuddy(box);
        boxes->addWidget(label, row, 0);
        boxes->addWidget(box, row, 1);
    };
    addRow(1, m_kind.itemWord + "类别:", m_classBox);
    addRow(2, m_kind.itemWord + "名称:", m_nameBox);
    addRow(3, "备    注:", m_remarkBox);
    setTabOrder(m_classBox, m_nameBox);
    setTabOrder(m_nameBox, m_remarkBox);
    addInput(m_classBox);
    addInput(m_nameBox);
    addInput(m_remarkBox);
    setArrowCycle({m_codeBox, m_nameBox, m_remarkBox});

    m_linesGrid = new grid::BoundGrid(this);
    m_linesGrid->setObjectName("TDBGrid1");
    m_linesGrid->setAccessibleName("TDBGrid1");

    m_copy = makeButton("CMd_LC", "另存");
    m_print = makeButton("Cmdprint", "打印");
    // 另存 and 打印 stay usable while changing: the copy then does nothing, and the print shows the
    // lines stored so far.
    addBrowseOnly(m_search);
    addRecordList(m_list);

    auto* right = new QVBoxLayout;
    right->addWidget(frame);
    right->addWidget(m_linesGrid, 1);
    right->addWidget(buttonBar({m_copy, m_print}));
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    connect(m_search, &QLineEdit::textChanged, this, &CatalogueWindow::search);
    connect(m_copy, &QPushButton::clicked, this, &CatalogueWindow::copyItem);
    connect(m_print, &QPushButton::clicked, this, &CatalogueWindow::print);
    connect(m_linesGrid, &grid::BoundGrid::columnCommitted, this, [this](int column) {
        if (column == Size && isChanging())
            m_entry->stampLine(m_entry->lines()->currentRow());
    });
}

void CatalogueWindow::load() {
    m_entry->listItems();
    m_linesGrid->bind(m_entry->lines(), lineColumns(m_kind));
    combo_load();
    base_com_load();
    m_linesGrid->setColumnChoices(Unit, "单位", CatalogueEntry::unitNames());
    m_list->bind(records(), {{"cpbh", m_kind.itemWord + "编号"}, {"cpmc", m_kind.itemWord + "名称"}});
    grid::FieldBinding::bind(records(), "cpbh", m_codeBox);
    grid::FieldBinding::bind(records(), "cpmc", m_nameBox);
    grid::FieldBinding::bind(records(), "beizhu", m_remarkBox);
    // A class picked in the browse mode is only shown: there the records write nothing.
    m_classBinding = grid::FieldBinding::bind(records(), "cplb", m_classBox);
}

void CatalogueWindow::combo_load() {
    grid::refillList(m_classBox, [this] { return m_entry->itemClasses(); });
}

void CatalogueWindow::base_com_load() {
    m_linesGrid->setColumnChoices(Material, "木种", m_entry->materials());
}

void CatalogueWindow::search(const QString& text) {
    ui::guarded(this, [&] { m_entry->search(text); });
}

void CatalogueWindow::currentMoved() {
    m_entry->listLines();
}

void CatalogueWindow::addRecord() {
    m_entry->addItem(m_copyFrom.value_or(CatalogueEntry::ItemCopy{}));
}

void CatalogueWindow::copyItem() {
    if (isChanging())
        return;
    m_copyFrom = m_entry->copyOfCurrent();
    // The class as the box shows it, one picked in browse included: shown only on the item shown, it is
    // stored with the copy, a new item confirmed through its own 确认.
    m_copyFrom->itemClass = db::vbTrim(m_classBox->currentText());
    pressAdd();
    m_copyFrom.reset();
}

void CatalogueWindow::print() {
    ui::guarded(this, [this] { printCatalogue(this, m_kind, m_codeBox->text()); });
}

bool CatalogueWindow::editRecord() {
    m_entry->editItem();
    return true;
}

void CatalogueWindow::endTyping(bool keep) {
    keep ? m_linesGrid->commitEdit() : m_linesGrid->discardEdit();
}

void CatalogueWindow::confirmRecord() {
    m_entry->confirmItem();
}

void CatalogueWindow::afterConfirm() {
    combo_load();
    base_com_load();
}

void CatalogueWindow::cancelRecord() {
    m_entry->cancelItem();
}

void CatalogueWindow::afterCancel() {}

void CatalogueWindow::deleteRecord() {
    m_entry->deleteItem();
}

void CatalogueWindow::modeChanged(bool changing) {
    m_linesGrid->setEditable(changing);
    // The class box is open in the browse mode too, from the opening until the first change; a change
    // starts from its record's class (a copy's took the class shown), not from one picked in browse.
    if (changing) {
        m_classOpenInBrowse = false;
        if (m_classBinding)
            m_classBinding->load();
    } else if (m_classOpenInBrowse) {
        m_classBox->setEnabled(true);
    }
}

} // namespace masterdata
