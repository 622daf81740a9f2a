/*
 * The department window: code, name and parent boxes bound to the departments table, a two-level
 * tree whose clicks move to their department, and a preset parent list of top-level labels. A new
 * department is given the next B code and, when a preset is chosen, the preset's name as its
 * parent. Confirm refuses by departmentRefusal, and a parent still empty is stored as 无, which
 * files the department at the top level. Once any change starts, the parent box stays shut.
 */
#include "masterdata/windows/departmentwindow.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/tablenames.h"
#include "app/db/statements/vbtext.h"
#include "app/grid/fieldbinding.h"
#include "app/grid/listfill.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"
#include "masterdata/codenumbering.h"
#include "masterdata/orgchart.h"
#include "masterdata/recordchecks.h"
#include "masterdata/windows/orgtree.h"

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
    return {.navigationCaptions = shell::endNavigationCaptions()};
}

} // namespace

DepartmentWindow::DepartmentWindow(QWidget* parent)
    : OrgWindow("sys_bmsz", "部门名称设置", design(), parent) {
    resize(667, 454);
    m_codeBox = makeBox(0);
    m_nameBox = makeBox(1);
    m_parentBox = makeBox(2);

    auto* presetFrame = new QGroupBox("预设上级部门", this);
    auto* presetRow = new QHBoxLayout(presetFrame);
    m_preset = new QComboBox(presetFrame);
    m_preset->setObjectName("Combo1");
    grid::keepTypedText(m_preset);
    grid::pickByWheelOnlyInFocus(m_preset);
    auto* presetLabel = new QLabel("上级部门:", presetFrame);
    presetLabel->setBuddy(m_preset);
    presetRow->addWidget(presetLabel);
    presetRow->addWidget(m_preset, 1);

    auto* boxes = new QGridLayout;
    const auto addRow = [&](int row, const QString& caption, QLineEdit* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        boxes->addWidget(label, row, 0);
        boxes->addWidget(box, row, 1);
    };
    addRow(0, "部门编号：", m_codeBox);
    addRow(1, "部门名称:", m_nameBox);
    addRow(2, "上级部门：", m_parentBox);
    setArrowCycle({m_codeBox, m_nameBox, m_parentBox});

    arrange(presetFrame, boxes, new QLabel("注：部门设置，是公司相应的基本资料，分两层管理。", this));

    const auto b = [this](const char* name) -> QWidget* { return button(name); };
    // The tab chain runs through the three boxes, then the buttons found by their object names,
    // and ends with the tree and the preset list.
    setTabChain({m_codeBox, m_nameBox, m_parentBox, b("Cmdreturn"), b("Cmdcancel"), b("Cmdedit"),
                 b("Cmddelete"), b("CmdOK"), b("Cmdadd"), b("cmdqd"), b("cmdxq"), b("cmdnext"), b("cmdmd"),
                 m_tree, m_preset});
    start();
}

void DepartmentWindow::load() {
    // The tree and the preset list read the tables themselves, so they don't depend on the records
    // set up below.
    tree_load();
    combo_load();
    records()->setQuery(db::tables::departments);
    records()->refresh();
    grid::FieldBinding::bind(records(), "bmbh", m_codeBox);
    grid::FieldBinding::bind(records(), "bmmc", m_nameBox);
    grid::FieldBinding::bind(records(), "sjbm", m_parentBox);
}

void DepartmentWindow::tree_load() {
    showTree(m_tree, departmentTree());
    // Both levels are shown open.
    m_tree->expandAll();
}

void DepartmentWindow::combo_load() {
    grid::refillList(m_preset, &topDepartmentLabels);
}

void DepartmentWindow::nodeClicked(QTreeWidgetItem* item) {
    // While adding or editing, a click leaves the current row where it is, so the row being
    // changed stays shown.
    if (isChanging())
        return;
    ui::guarded(this, [&] {
        const QString tag = nodeTag(item);
        // Only department nodes are looked up; for the root or a staff tag findFirst is skipped,
        // and the eof test below sees whatever row is current.
        if (tag == u"sjbm" || tag == u"bmmc")
            findFirst(*records(), "bmbh", labelCode(db::vbTrim(item->text(0))));
        // eof after findFirst means no row carries that code.
        if (records()->eof())
            ui::exclamation(this, "没有查询到相应的记录。");
    });
}

void DepartmentWindow::prepareNew() {
    m_codeBox->setFocus();
    // The code proposed is built from the 'B' prefix and the codes already stored in the
    // departments table.
    propose("bmbh", nextCode(u'B', QList<CodeSource>{{db::tables::departments, "bmbh"}}));
    const QString preset = m_preset->currentText();
    if (preset.isEmpty())
        return;
    const QString label = db::vbTrim(preset);
    // Example: a preset of just "仓库" has two characters and fails the length test, so no parent is
    // proposed.
    if (!isLabel(label)) {
        // Confirming then files the department at the top level.
        ui::failure(this, "预设的上级部门应为“部门名称|部门编号”，新部门将作为顶层部门。");
        return;
    }
    // A preset parent reads "name|code"; the parent is the name.
    propose("sjbm", labelName(label));
}

bool DepartmentWindow::acceptConfirm() {
    // The checks run as code present, code of five characters, then name present; the first one
    // that fails picks the message. The length refusal leaves the focus where it is, and both
    // other refusals put it on the code box.
    switch (departmentRefusal(m_codeBox->text(), m_nameBox->text())) {
    case DepartmentRefusal::None:
        return true;
    case DepartmentRefusal::NoCode:
        ui::exclamation(this, "部门编号不能为空");
        m_codeBox->setFocus();
        break;
    case DepartmentRefusal::CodeNotFiveCharacters:
        ui::exclamation(this, "部门编号约定5位");
        break;
    case DepartmentRefusal::NoName:
        ui::exclamation(this, "部门名称不能为空.");
        m_codeBox->setFocus();
        break;
    }
    return false;
}

void DepartmentWindow::completeRecord() {
    // 无 is the top-level parent that departmentTree and the preset list look for, so a department
    // saved without a parent shows on the first level.
    if (records()->text("sjbm").isEmpty())
        records()->setValue("sjbm", "无");
}

void DepartmentWindow::modeChanged(bool changing) {
    // A parent is never typed: it comes from the preset parent when a department is added. Once a
    // department is added or edited the parent box rests for good.
    if (changing)
        m_parentBox->setEnabled(false);
}

} // namespace masterdata
