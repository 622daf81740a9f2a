/*
 * Runs one catalogue window over two data controls: the base's records for items, and m_lines for
 * the lines under the code shown. listLines relists those lines whenever the bound code box
 * changes. The RecordWindow overrides split entry into steps: prepareNew proposes a code, and
 * write stores the lines, then the item, then a copy's held lines, and restamps the code's lines.
 * discard and removeCurrent clear lines by code. During entry, stamp keeps each line's code, class
 * and name in step with the boxes.
 */
#include "masterdata/cataloguewindow.h"

#include "app/db/datacontrol.h"
#include "app/db/sql.h"
#include "app/db/vbtext.h"
#include "app/grid/boundgrid.h"
#include "app/grid/fieldbinding.h"
#include "app/grid/listfill.h"
#include "app/ui/failures.h"
#include "masterdata/cataloguekind.h"
#include "masterdata/catalogueprint.h"
#include "masterdata/codenumbering.h"
#include "masterdata/recordlist.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {
namespace {

// Columns of the lines grid; the cell values list and the stamp address them by these positions.
enum LineColumn { Size, Material, Colour, Unit, Upper, Lower, Price, Code, Class, Name };

// Kept in LineColumn's order, since Size, Material and Unit index this list by position.
QList<grid::GridColumn> lineColumns(const CatalogueKind& kind) {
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
    shell::RecordDesign design;
    design.askBeforeDelete = true;
    return design;
}

} // namespace

CatalogueWindow::CatalogueWindow(const CatalogueKind& kind, QWidget* parent)
    : RecordWindow(kind.windowName, kind.caption, design(), parent), m_kind(kind),
      m_lines(new db::DataControl(this)) {
    addDataControl(m_lines);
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
    for (int i = 0; i < 3; ++i) {
        m_text[i] = new QLineEdit(frame);
        m_text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
    }
    m_class = new QComboBox(frame);
    m_class->setObjectName("Combo_0");
    grid::keepTypedText(m_class);
    // The code is the window's own: shown, never typed.
    m_text[0]->setEnabled(false);
    m_text[0]->setAccessibleName(m_kind.itemWord + "编号");
    boxes->addWidget(m_text[0], 0, 1);
    const auto addRow = [&](int row, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, frame);
        label->setBuddy(box);
        boxes->addWidget(label, row, 0);
        boxes->addWidget(box, row, 1);
    };
    addRow(1, m_kind.itemWord + "类别:", m_class);
    addRow(2, m_kind.itemWord + "名称:", m_text[1]);
    addRow(3, "备    注:", m_text[2]);
    setTabOrder(m_class, m_text[1]);
    setTabOrder(m_text[1], m_text[2]);
    addInput(m_class);
    addInput(m_text[1]);
    addInput(m_text[2]);
    setArrowCycle({m_text[0], m_text[1], m_text[2]});

    m_linesGrid = new grid::BoundGrid(this);
    m_linesGrid->setObjectName("TDBGrid1");
    m_linesGrid->setAccessibleName("TDBGrid1");

    m_copy = makeButton("CMd_LC", "另存");
    m_print = makeButton("Cmdprint", "打印");
    for (QWidget* control : {static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_list),
                             static_cast<QWidget*>(m_copy), static_cast<QWidget*>(m_print)})
        addBrowseOnly(control);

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
    // The code box follows the current item through its binding, so this relists the lines on
    // every move and when prepareNew sets a new code.
    connect(m_text[0], &QLineEdit::textChanged, this, [this] { ui::guarded(this, [this] { listLines(); }); });
    // Once the size cell is committed during entry, the line takes the boxes' code, class and name
    // as they stand, overwriting what it had.
    connect(m_linesGrid, &grid::BoundGrid::columnCommitted, this, [this](int column) {
        if (column == Size && isEntry())
            stamp(m_lines->currentRow(), false);
    });
    // No line is stored during entry without its item's code, class and name.
    connect(m_lines, &db::DataControl::aboutToWrite, this, [this](int row) {
        if (isEntry())
            stamp(row, true);
    });
}

void CatalogueWindow::load() {
    // Refreshed before binding, so the grid has the lines table's columns to bind; listLines at
    // the end sets the shown item's code.
    m_lines->setQuery(m_kind.linesTable, "cpbh = ?", {QString()});
    m_lines->refresh();
    m_linesGrid->bind(m_lines, lineColumns(m_kind));
    combo_load();
    base_com_load();
    m_linesGrid->setColumnChoices(
        Unit, "单位",
        db::columnValues("SELECT DISTINCT jldw FROM sys_jldw WHERE jldw IS NOT NULL ORDER BY jldw"));
    records()->setQuery(m_kind.headerTable, {}, {}, "cpbh, cpmc");
    records()->refresh();
    m_list->bind(records(), {{"cpbh", m_kind.itemWord + "编号"}, {"cpmc", m_kind.itemWord + "名称"}});
    grid::FieldBinding::bind(records(), "cpbh", m_text[0]);
    grid::FieldBinding::bind(records(), "cpmc", m_text[1]);
    grid::FieldBinding::bind(records(), "beizhu", m_text[2]);
    grid::FieldBinding::bind(records(), "cplb", m_class);
    listLines();
}

void CatalogueWindow::combo_load() {
    grid::refillList(m_class, [this] {
        return db::columnValues(QStringLiteral("SELECT DISTINCT cplb FROM %1").arg(m_kind.headerTable));
    });
}

void CatalogueWindow::base_com_load() {
    m_linesGrid->setColumnChoices(
        Material, "木种",
        db::columnValues(
            QStringLiteral("SELECT DISTINCT caizh FROM %1 WHERE caizh IS NOT NULL ORDER BY caizh")
                .arg(m_kind.linesTable)));
}

QString CatalogueWindow::code() const {
    return db::vbTrim(m_text[0]->text());
}

void CatalogueWindow::search(const QString& text) {
    ui::guarded(this, [&] {
        // The trimmed text is wrapped in %, so typing 桌 queries cpmc LIKE '%桌%'; typed % or _ stay
        // wildcards, and the result is ordered by name rather than code.
        records()->setQuery(m_kind.headerTable, "cpmc LIKE ?", {u'%' + db::vbTrim(text) + u'%'}, "cpmc");
        records()->refresh();
    });
}

// The lines grid lists the lines of the code shown.
void CatalogueWindow::listLines() {
    // A grid edit is committed and the control's pending lines stored before the query changes,
    // since refresh replaces the rows they are held on.
    m_linesGrid->commitEdit();
    m_lines->update();
    m_lines->setQuery(m_kind.linesTable, "cpbh = ?", {code()});
    m_lines->refresh();
}

void CatalogueWindow::stamp(int row, bool onlyMissing) {
    if (row < 0 || row >= m_lines->recordCount())
        return;
    const auto set = [&](const QString& field, const QString& value) {
        // With onlyMissing, a field is written only when its text is empty: a line already holding
        // cpbh P0005 keeps it, yet can still take a missing class.
        if (!onlyMissing || db::vbText(m_lines->valueAt(row, field)).isEmpty())
            m_lines->setValueAt(row, field, value);
    };
    set("cpbh", code());
    set("cplb", db::vbTrim(m_class->currentText()));
    set("cpmc", db::vbTrim(m_text[1]->text()));
}

void CatalogueWindow::prepareNew() {
    // Both the item table and the lines table are scanned, so a code left only on lines is stepped
    // past: with P0012 the highest item code and P0013 on stray lines, P0014 is proposed.
    m_text[0]->setText(nextCode(
        m_kind.letter, QList<CodeSource>{{m_kind.headerTable, "cpbh"}, {m_kind.linesTable, "cpbh"}}));
}

void CatalogueWindow::copyItem() {
    if (isEntry() || !records()->hasCurrent())
        return;
    // Everything is read before add(), because add() moves the bound boxes and the lines grid to
    // the new record.
    const QString itemClass = db::vbTrim(m_class->currentText());
    const QString name = db::vbTrim(m_text[1]->text());
    const QString remark = db::vbTrim(m_text[2]->text());
    QList<QVariantList> lines;
    for (int row = 0; row < m_lines->recordCount(); ++row) {
        QVariantList values;
        for (const QString& column : m_kind.copiedColumns)
            values << db::vbText(m_lines->valueAt(row, column));
        lines << values;
    }
    add();
    // If add() did not open an entry, nothing of the copy is kept.
    if (!isEntry())
        return;
    m_copiedLines = lines;
    m_class->setEditText(itemClass);
    m_text[1]->setText(name);
    m_text[2]->setText(remark);
}

void CatalogueWindow::print() {
    if (isEntry())
        return;
    ui::guarded(this, [this] { printCatalogue(this, m_kind, m_text[0]->text()); });
}

void CatalogueWindow::endTyping(bool keep) {
    keep ? m_linesGrid->commitEdit() : m_linesGrid->discardEdit();
}

void CatalogueWindow::write() {
    // Kept for afterConfirm, which must know whether this write confirmed an add.
    m_confirmedAdd = entry() == Entry::Adding;
    m_lines->updateBatch();
    records()->updateBatch();
    // Read after both batches, so the copied lines and the restamp use the code the item was
    // stored under.
    const QString itemCode = db::vbTrim(records()->text("cpbh"));
    if (!m_copiedLines.isEmpty()) {
        // For the material kind's five copied columns this reads INSERT INTO the lines table
        // (cpbh, gg, gys_bizh, gys_dj, jmdj, jkdj) VALUES (?, ?, ?, ?, ?, ?), with the code bound
        // first.
        db::Statement insert(QStringLiteral("INSERT INTO %1 (cpbh, %2) VALUES (?%3)")
                                 .arg(m_kind.linesTable, m_kind.copiedColumns.join(u", "),
                                      QStringLiteral(", ?").repeated(m_kind.copiedColumns.size())));
        for (const QVariantList& values : m_copiedLines)
            insert.exec(QVariantList{itemCode} + values);
    }
    // Whatever was typed in which order, the lines carry their item's name and class.
    db::exec(QStringLiteral("UPDATE %1 SET cpmc = ?, cplb = ? WHERE cpbh = ?").arg(m_kind.linesTable),
             {records()->value("cpmc"), records()->value("cplb"), itemCode});
}

void CatalogueWindow::afterConfirm() {
    m_copiedLines.clear();
    combo_load();
    base_com_load();
    if (m_confirmedAdd) {
        // Only after an add: the list is reread to hold the new item and its last row made
        // current.
        records()->refresh();
        if (records()->recordCount() > 0)
            records()->moveLast();
    }
    listLines();
}

void CatalogueWindow::discard() {
    // Unstored line edits are dropped first, so the loop below sees only lines already stored
    // under the new code.
    m_lines->cancelBatch();
    // The lines listed under a new code are those typed for it. They go one by one, so that lines
    // another program stored under the same code meanwhile stay.
    if (entry() == Entry::Adding) {
        while (m_lines->recordCount() > 0) {
            m_lines->moveFirst();
            m_lines->deleteCurrent();
        }
    }
    records()->cancelBatch();
}

void CatalogueWindow::afterCancel() {
    // listLines runs after the base's own cancel, so the grid shows the lines of whichever item
    // that leaves current.
    m_copiedLines.clear();
    RecordWindow::afterCancel();
    listLines();
}

void CatalogueWindow::removeCurrent() {
    // Lines go first, by the code still shown, while code() still names the item being deleted;
    // after deleteCurrent the bound box may show another item.
    db::exec(QStringLiteral("DELETE FROM %1 WHERE cpbh = ?").arg(m_kind.linesTable), {code()});
    records()->deleteCurrent();
}

void CatalogueWindow::afterDelete() {
    // The item list is reread only while it still has rows; the lines are relisted either way.
    if (records()->recordCount() > 0)
        records()->refresh();
    listLines();
}

void CatalogueWindow::entryChanged(bool entry) {
    m_linesGrid->setEditable(entry);
}

} // namespace masterdata
