/*
 * The units of measure window: a list of units beside code, name and remark boxes, all bound to
 * sys_jldw. A new unit is given the next J code, confirm needs both a code and a name, a delete is
 * asked about before it runs, and a confirm re-reads the table so the list shows the stored unit.
 */
#include "masterdata/unitwindow.h"

#include "app/db/datacontrol.h"
#include "app/grid/boundgrid.h"
#include "app/grid/fieldbinding.h"
#include "app/ui/prompter.h"
#include "masterdata/codenumbering.h"
#include "masterdata/recordlist.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace masterdata {
namespace {

shell::RecordDesign design() {
    shell::RecordDesign design;
    design.askBeforeDelete = true;
    return design;
}

} // namespace

UnitWindow::UnitWindow(QWidget* parent) : RecordWindow("sys_JLDW", "计量单位设置", design(), parent) {
    resize(640, 420);
    m_list = recordList(this);
    addBrowseOnly(m_list);

    auto* boxes = new QGridLayout;
    // Caption i labels box Text_i: 0 the code, 1 the unit name, 2 the remark. Accept checks boxes
    // 0 and 1.
    const QString captions[3] = {"编    号:", "计量单位:", "备    注:"};
    for (int i = 0; i < 3; ++i) {
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        auto* label = new QLabel(captions[i], this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setBuddy(m_text[i]);
        boxes->addWidget(label, i, 0);
        boxes->addWidget(m_text[i], i, 1);
        addInput(m_text[i]);
    }
    setArrowCycle({m_text[0], m_text[1], m_text[2]});
    auto* hint = new QLabel("注:一般名称为英文公制，请注意填写。", this);
    hint->setObjectName("Label1_3");

    auto* right = new QVBoxLayout;
    right->addLayout(boxes);
    right->addWidget(hint);
    right->addStretch(1);
    right->addWidget(buttonBar());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(right, 1);
    start();
}

void UnitWindow::load() {
    records()->setQuery("sys_jldw");
    records()->refresh();
    // The list shows only the code and the name; the remark appears only in its box.
    m_list->bind(records(), {{"jlbh", "计量编号"}, {"jldw", "计量单位"}});
    grid::FieldBinding::bind(records(), "jlbh", m_text[0]);
    grid::FieldBinding::bind(records(), "jldw", m_text[1]);
    grid::FieldBinding::bind(records(), "beizhu", m_text[2]);
}

void UnitWindow::prepareNew() {
    m_text[0]->setFocus();
    // The code proposed is built from the 'J' prefix and the codes already stored in
    // sys_jldw.jlbh.
    m_text[0]->setText(nextCode(u'J', QList<CodeSource>{{"sys_jldw", "jlbh"}}));
}

bool UnitWindow::accept() {
    // Only emptiness is tested, so blanks count as text.
    if (m_text[0]->text().isEmpty() || m_text[1]->text().isEmpty()) {
        ui::hintExclamation(this, "编号或名称不能为空");
        m_text[0]->setFocus();
        return false;
    }
    return true;
}

void UnitWindow::afterConfirm() {
    m_text[0]->setFocus();
    records()->refresh();
}

void UnitWindow::afterCancel() {
    m_text[0]->setFocus();
    RecordWindow::afterCancel();
}

// The unit after the deleted one shows, or the first when the last was deleted.
void UnitWindow::afterDelete() {
    // The count test keeps moveFirst from running once the last unit is gone.
    if (records()->eof() && records()->recordCount() > 0)
        records()->moveFirst();
}

} // namespace masterdata
