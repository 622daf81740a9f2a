/*
 * The unit-of-measure window binds code, name and remark boxes to the units table, beside a grid
 * of every unit's code and name. A new unit is proposed the next code with prefix J, drawn from
 * the units' jlbh column. A confirm is refused when unitRefused rejects the code and name;
 * otherwise the records are refreshed.
 */
#include "masterdata/windows/unitwindow.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/tablenames.h"
#include "app/grid/boundgrid.h"
#include "app/grid/fieldbinding.h"
#include "app/ui/prompter.h"
#include "masterdata/codenumbering.h"
#include "masterdata/recordchecks.h"
#include "masterdata/windows/recordlist.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace masterdata {
namespace {

shell::RecordDesign design() {
    // Only askBeforeDelete is set; every other design field keeps its default.
    return {.askBeforeDelete = true};
}

} // namespace

UnitWindow::UnitWindow(QWidget* parent) : RecordWindow("sys_JLDW", "计量单位设置", design(), parent) {
    resize(640, 420);
    m_list = recordList(this);
    addBrowseOnly(m_list);

    auto* boxes = new QGridLayout;
    m_codeBox = addLabelledBox(boxes, 0, "编    号:", "Label1");
    m_nameBox = addLabelledBox(boxes, 1, "计量单位:", "Label1");
    m_remarkBox = addLabelledBox(boxes, 2, "备    注:", "Label1");
    setArrowCycle({m_codeBox, m_nameBox, m_remarkBox});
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
    records()->setQuery(db::tables::units);
    records()->setEmptyTextOnNew({"beizhu"}); // a remark left empty is stored empty
    records()->refresh();
    // The grid shows only code and name, so the remark is seen only in its box.
    m_list->bind(records(), {{"jlbh", "计量编号"}, {"jldw", "计量单位"}});
    grid::FieldBinding::bind(records(), "jlbh", m_codeBox);
    grid::FieldBinding::bind(records(), "jldw", m_nameBox);
    grid::FieldBinding::bind(records(), "beizhu", m_remarkBox);
}

void UnitWindow::prepareNew() {
    m_codeBox->setFocus();
    // The focus moves to the code box first, and nextCode gets one source, the units' jlbh column,
    // to number from.
    propose("jlbh", nextCode(u'J', QList<CodeSource>{{db::tables::units, "jlbh"}}));
}

bool UnitWindow::acceptConfirm() {
    if (unitRefused(m_codeBox->text(), m_nameBox->text())) {
        ui::hintExclamation(this, "编号或名称不能为空");
        m_codeBox->setFocus();
        return false;
    }
    return true;
}

void UnitWindow::afterConfirm() {
    m_codeBox->setFocus();
    // There is no tree or preset list to rebuild here, so refreshing the records is enough to
    // update the bound grid and boxes.
    records()->refresh();
}

void UnitWindow::afterCancel() {
    m_codeBox->setFocus();
    RecordWindow::afterCancel();
}

// The unit after the deleted one shows, or the first when the last was deleted.
void UnitWindow::afterDelete() {
    // A table that is now empty is left at eof.
    if (records()->eof() && records()->recordCount() > 0)
        records()->moveFirst();
}

} // namespace masterdata
