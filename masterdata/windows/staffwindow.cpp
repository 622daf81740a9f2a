/*
 * The staff window binds four boxes to the staff table's department name, name, post and staff
 * code. The department-and-staff tree sits on the left, and a preset department and post feed the
 * next add. A click on a node moves the records to the matching row, and prepareNew copies the
 * presets into the new record. acceptConfirm refills the post list and then turns the refusal from
 * staffRefusal into a message.
 */
#include "masterdata/windows/staffwindow.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/tablenames.h"
#include "app/grid/fieldbinding.h"
#include "app/grid/listfill.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"
#include "masterdata/orgchart.h"
#include "masterdata/recordchecks.h"
#include "masterdata/windows/orgtree.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace masterdata {
namespace {

shell::RecordDesign design() {
    return {.addCaption = QStringLiteral("添加"), .navigationCaptions = shell::endNavigationCaptions()};
}

} // namespace

StaffWindow::StaffWindow(QWidget* parent) : OrgWindow("sys_gzry", "系统操作员设置", design(), parent) {
    resize(612, 398);
    // The boxes are numbered as the staff table's form had them: 0 department, 1 name, 2 post, 3 code.
    m_departmentBox = makeBox(0);
    m_nameBox = makeBox(1);
    m_postBox = makeBox(2);
    m_staffCodeBox = makeBox(3);

    auto* presetFrame = new QGroupBox("预设部门及职务", this);
    auto* presets = new QFormLayout(presetFrame);
    m_presetDepartment = new QLineEdit(presetFrame);
    m_presetDepartment->setObjectName("Text1");
    m_presetPost = new QComboBox(presetFrame);
    m_presetPost->setObjectName("Combo1");
    grid::keepTypedText(m_presetPost);
    grid::pickByWheelOnlyInFocus(m_presetPost);
    presets->addRow("部门:", m_presetDepartment);
    presets->addRow("职务:", m_presetPost);

    auto* boxes = new QFormLayout;
    boxes->addRow("部门名称:", m_departmentBox);
    boxes->addRow("人员编号:", m_staffCodeBox);
    boxes->addRow("姓    名:", m_nameBox);
    boxes->addRow("职    务:", m_postBox);
    // The keys follow the boxes' numbers, not their order on the screen.
    setArrowCycle({m_departmentBox, m_nameBox, m_postBox, m_staffCodeBox});

    arrange(presetFrame, boxes);

    // b only shortens the button lookups for the tab chain below.
    const auto b = [this](const char* name) -> QWidget* { return button(name); };
    // The tab order runs through three boxes, then the buttons, the tree and the two presets, and
    // reaches the staff-code box last.
    setTabChain({m_departmentBox, m_nameBox, m_postBox, b("cmdmd"), b("cmdnext"), b("cmdxq"), b("cmdqd"),
                 b("Cmdadd"), b("CmdOK"), b("Cmddelete"), b("Cmdedit"), b("Cmdcancel"), b("Cmdreturn"),
                 m_tree, m_presetPost, m_presetDepartment, m_staffCodeBox});
    start();
}

void StaffWindow::load() {
    tree_load();
    // staffTree builds the tree without these records, so the tree is shown before the query is
    // even set.
    records()->setQuery(db::tables::staff);
    records()->refresh();
    grid::FieldBinding::bind(records(), "bmmc", m_departmentBox);
    grid::FieldBinding::bind(records(), "name", m_nameBox);
    grid::FieldBinding::bind(records(), "zhwu", m_postBox);
    grid::FieldBinding::bind(records(), "zgbh", m_staffCodeBox);
    combo_load();
}

void StaffWindow::tree_load() {
    // The tree opens folded under its root; the operator unfolds the departments.
    showTree(m_tree, staffTree());
}

void StaffWindow::combo_load() {
    grid::refillList(m_presetPost, &staffPosts);
}

void StaffWindow::nodeClicked(QTreeWidgetItem* item) {
    // While a record is added or edited, a click changes nothing, so the presets and the current
    // row stay as they are.
    if (isChanging())
        return;
    // findFirst can raise DbError when its move must write, so the lookups run inside ui::guarded.
    ui::guarded(this, [&] {
        const QString tag = nodeTag(item);
        const QString label = item->text(0);
        // A department node sets the preset department and moves to the first staff row with the
        // code part of its label. A staff node, tagged name or c_namef, moves to the row with its
        // staff code. An empty table skips the search.
        if (tag == u"bmmc") {
            m_presetDepartment->setText(label);
            if (records()->recordCount() > 0)
                findFirst(*records(), "bmbh", labelCode(label));
        } else if (tag == u"name" || tag == u"c_namef") {
            if (records()->recordCount() > 0)
                findFirst(*records(), "zgbh", labelCode(label));
        }
    });
}

void StaffWindow::prepareNew() {
    const QString department = m_presetDepartment->text();
    const QString post = m_presetPost->currentText();
    // The whole preset label is proposed first. For a valid label, bmmc and bmbh are then set to
    // its name and code parts. An empty preset sets neither, and a malformed one reports a failure
    // and returns before the post is proposed.
    propose("bmmc", department);
    if (!department.isEmpty()) {
        // A department label reads "name|code".
        if (!isLabel(department)) {
            ui::failure(this, "预设部门应为“部门名称|部门编号”，请在部门图示中点选部门。");
            return;
        }
        records()->setValue("bmmc", labelName(department));
        records()->setValue("bmbh", labelCode(department));
    }
    propose("zhwu", post);
}

bool StaffWindow::acceptConfirm() {
    // The list is refilled before the checks, so it is refilled whether the confirm is accepted or
    // refused.
    combo_load();
    const auto refuse = [this](const QString& message, QLineEdit* focus) {
        ui::exclamation(this, message);
        focus->setFocus();
        return false;
    };
    switch (
        staffRefusal(m_departmentBox->text(), m_nameBox->text(), m_postBox->text(), m_staffCodeBox->text())) {
    case StaffRefusal::None:
        return true;
    case StaffRefusal::NoDepartment:
        return refuse("部门不能为空", m_departmentBox);
    case StaffRefusal::NoName:
        return refuse("姓名不能为空", m_departmentBox);
    case StaffRefusal::NoPost:
        return refuse("职务不能为空", m_departmentBox);
    case StaffRefusal::CodeNotFiveCharacters:
        return refuse("编号必须是5位,请核对.", m_staffCodeBox);
    }
    // This is reached only for a value outside the enum's cases, and the confirm is refused.
    return false;
}

void StaffWindow::afterDelete() {
    // The list must be cleared before the base call, because the combo_load in that call keeps
    // whatever text the list holds.
    m_presetPost->clear();
    OrgWindow::afterDelete();
}

} // namespace masterdata
