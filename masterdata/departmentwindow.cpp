/*
 * Edits departments stored in sys_bmsz, each with a code bmbh, a name bmmc and a parent name sjbm,
 * where 无 marks a top-level department. The tree and the preset combo of top-level departments are
 * read from the same table, and clicking a name or parent node finds its record by code. A new
 * department takes the next B code and, from the preset entry, its parent's name. accept checks
 * the boxes before write fills an empty parent with 无.
 */
#include "masterdata/departmentwindow.h"

#include "app/db/datacontrol.h"
#include "app/db/vbtext.h"
#include "app/grid/fieldbinding.h"
#include "app/grid/listfill.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"
#include "masterdata/codenumbering.h"
#include "masterdata/orgtree.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace masterdata {
namespace {

shell::RecordDesign design() {
    shell::RecordDesign design;
    design.navigationCaptions = shell::endNavigationCaptions();
    return design;
}

} // namespace

DepartmentWindow::DepartmentWindow(QWidget* parent)
    : OrgWindow("sys_bmsz", "部门名称设置", design(), 3, parent) {
    resize(667, 454);

    auto* presetFrame = new QGroupBox("预设上级部门", this);
    auto* presetRow = new QHBoxLayout(presetFrame);
    m_preset = new QComboBox(presetFrame);
    m_preset->setObjectName("Combo1");
    grid::keepTypedText(m_preset);
    auto* presetLabel = new QLabel("上级部门:", presetFrame);
    presetLabel->setBuddy(m_preset);
    presetRow->addWidget(presetLabel);
    presetRow->addWidget(m_preset, 1);

    auto* boxes = new QGridLayout;
    const QString captions[3] = {"部门编号：", "部门名称:", "上级部门："};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setBuddy(m_text[i]);
        boxes->addWidget(label, i, 0);
        boxes->addWidget(m_text[i], i, 1);
    }
    setArrowCycle({m_text[0], m_text[1], m_text[2]});

    arrange(presetFrame, boxes, new QLabel("注：部门设置，是公司相应的基本资料，分两层管理。", this));

    const auto b = [this](const char* name) -> QWidget* { return button(name); };
    setTabChain({m_text[0], m_text[1], m_text[2], b("Cmdreturn"), b("Cmdcancel"), b("Cmdedit"),
                 b("Cmddelete"), b("CmdOK"), b("Cmdadd"), b("cmdqd"), b("cmdxq"), b("cmdnext"), b("cmdmd"),
                 m_tree, m_preset});
    start();
}

void DepartmentWindow::load() {
    tree_load();
    combo_load();
    records()->setQuery("sys_bmsz");
    records()->refresh();
    grid::FieldBinding::bind(records(), "bmbh", m_text[0]);
    grid::FieldBinding::bind(records(), "bmmc", m_text[1]);
    grid::FieldBinding::bind(records(), "sjbm", m_text[2]);
}

void DepartmentWindow::tree_load() {
    showTree(m_tree, departmentTree());
    m_tree->expandAll();
}

void DepartmentWindow::combo_load() {
    // Lists top-level departments as name|code, e.g. 销售部|B0002. IFNULL keeps a null half from
    // making the whole entry null, GROUP BY drops repeats, and MIN(id) keeps first-stored order.
    grid::refillList(m_preset,
                     "SELECT IFNULL(bmmc, '') || '|' || IFNULL(bmbh, '') FROM sys_bmsz WHERE sjbm = '无' "
                     "GROUP BY bmmc, bmbh ORDER BY MIN(id)");
}

void DepartmentWindow::nodeClicked(QTreeWidgetItem* item) {
    // Ignored while a department is open, so a click cannot move the record under the entry.
    if (isEntry())
        return;
    ui::guarded(this, [&] {
        const QString tag = nodeTag(item);
        // Only name and parent nodes search, looking up the code part of their label in bmbh; the
        // eof check follows either way.
        if (tag == u"sjbm" || tag == u"bmmc")
            findFirst(*records(), "bmbh", labelCode(db::vbTrim(item->text(0))));
        if (records()->eof())
            ui::exclamation(this, "没有查询到相应的记录。");
    });
}

void DepartmentWindow::prepareNew() {
    m_text[0]->setFocus();
    // Only sys_bmsz is scanned: with B0007 the highest code, B0008 is proposed.
    m_text[0]->setText(nextCode(u'B', QList<CodeSource>{{"sys_bmsz", "bmbh"}}));
    const QString preset = m_preset->currentText();
    if (preset.isEmpty()) {
        m_text[2]->clear();
        return;
    }
    const QString label = db::vbTrim(preset);
    // A preset typed without the name|code form is refused rather than split.
    if (!isLabel(label)) {
        // Confirming then files the department at the top level.
        ui::failure(this, "预设的上级部门应为“部门名称|部门编号”，新部门将作为顶层部门。");
        m_text[2]->clear();
        return;
    }
    // A preset entry reads "name|code"; the parent is the name.
    m_text[2]->setText(labelName(label));
}

bool DepartmentWindow::accept() {
    if (m_text[0]->text().isEmpty()) {
        ui::exclamation(this, "部门编号不能为空");
        m_text[0]->setFocus();
        return false;
    }
    // A proposed code such as B0001 is five characters: the letter and four padded digits.
    if (m_text[0]->text().toUcs4().size() != 5) { // characters, not bytes
        ui::exclamation(this, "部门编号约定5位");
        return false;
    }
    if (m_text[1]->text().isEmpty()) {
        ui::exclamation(this, "部门名称不能为空.");
        m_text[0]->setFocus();
        return false;
    }
    return true;
}

void DepartmentWindow::write() {
    // An empty parent is stored as 无, the mark by which combo_load reads top-level departments.
    if (m_text[2]->text().isEmpty())
        m_text[2]->setText("无");
    RecordWindow::write();
}

void DepartmentWindow::entryChanged(bool entry) {
    // A parent is never typed: it comes from the preset parent when a department is added. Once a
    // department is entered the parent box rests for good.
    if (entry)
        m_text[2]->setEnabled(false);
}

} // namespace masterdata
