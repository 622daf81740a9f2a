#include "admin/windows/operatorswindow.h"

#include "admin/operators.h"
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/tablenames.h"
#include "app/grid/fieldbinding.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"
#include "login/logincheck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace admin {
namespace {

// The captions of the boxes of t1 … t29, as the stock room has always named the rights (not the tools).
const char* const rightCaptions[login::rightCount] = {
    "成品入库",           "成品出库",           "半成品入库 ",        "半成品出库",
    "成品库存统计",       "半成品库存统计",     "原材料入库",         "原材料出库",
    "残次品入库",         "残次品出库",         "原材料库存统计",     "残次品库存统计",
    "产品入库查询统计",   "产品出库查询统计",   "半成品入库查询统计", "半成品出库查询统计",
    "原材料入库查询统计", "原材料出库查询统计", "残次品入库查询统计", "残次品出库查询统计",
    "工厂注册",           "仓库设置",           "计量单位",           "工作人员设置",
    "系统权限分配",       "删除操作",           "修改操作",           "产品资料设置",
    "原材料资料设置"};

shell::RecordDesign design() {
    return {.editCaption = QStringLiteral("修改"),
            .navigationCaptions = shell::endNavigationCaptions(),
            .askBeforeDelete = true,
            .keys = false, // Enter and the arrows do what the controls do
            .placement = shell::Placement::Operators};
}

} // namespace

OperatorsWindow::OperatorsWindow(QWidget* parent)
    : RecordWindow("sys_QXSZ", "系统权限分配管理", design(), parent) {
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1_0"));
    m_password = new QLineEdit(this); // shown as typed
    m_password->setObjectName(QStringLiteral("Text1_1"));
    auto* boxes = new QGridLayout;
    const QString labels[2] = {QStringLiteral("用 戶 名:"), QStringLiteral("用戶口令:")};
    QLineEdit* const texts[2] = {m_name, m_password};
    for (int i = 0; i < 2; ++i) {
        texts[i]->setMaxLength(login::credentialLength); // what the log-in boxes take, and no more
        auto* label = new QLabel(labels[i], this);
        label->setBuddy(texts[i]);
        boxes->addWidget(label, 0, 2 * i);
        boxes->addWidget(texts[i], 0, 2 * i + 1);
        addInput(texts[i]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    int next = 0;
    layout->addWidget(rightsFrame(QStringLiteral("产品仓库"), {6}, next));
    layout->addWidget(rightsFrame(QStringLiteral("材料仓库"), {6}, next));
    layout->addWidget(rightsFrame(QStringLiteral("查询统计"), {4, 4}, next));
    layout->addWidget(rightsFrame(QStringLiteral("系统管理设置"), {7, 2}, next));
    layout->addStretch(1);
    layout->addWidget(buttonBar());
    start();
}

// A captioned frame with the next boxes in index order, left to right, in rows of the given lengths.
QWidget* OperatorsWindow::rightsFrame(const QString& caption, const QList<int>& rowLengths, int& next) {
    auto* frame = new QGroupBox(caption, this);
    auto* grid = new QGridLayout(frame);
    for (int row = 0; row < rowLengths.size(); ++row) {
        for (int column = 0; column < rowLengths.at(row); ++column, ++next) {
            auto* box = new QCheckBox(QString::fromUtf8(rightCaptions[next]), frame);
            box->setObjectName(QStringLiteral("Check1_%1").arg(next));
            m_rights[next] = box;
            grid->addWidget(box, row, column);
            addInput(box);
        }
    }
    return frame;
}

void OperatorsWindow::load() {
    records()->setQuery(db::tables::operators, {}, {}, QStringLiteral("name"));
    records()->refresh();
    grid::FieldBinding::bind(records(), QStringLiteral("name"), m_name);
    grid::FieldBinding::bind(records(), QStringLiteral("pass"), m_password);
    for (int i = 0; i < int(m_rights.size()); ++i)
        grid::FieldBinding::bind(records(), QStringLiteral("t%1").arg(i + 1), m_rights[i]);
}

void OperatorsWindow::prepareNew() {
    for (QCheckBox* box : m_rights)
        box->setChecked(false);
    m_name->setFocus();
}

qint64 OperatorsWindow::currentId() const {
    return records()->rowId(records()->currentRow());
}

// Says a refusal as the window always has; false when there is none.
bool OperatorsWindow::refuses(OperatorRefusal refusal) {
    switch (refusal) {
    case OperatorRefusal::None:
        return false;
    case OperatorRefusal::NoName:
        ui::exclamation(this, QStringLiteral("用户名不能为空！"));
        break;
    case OperatorRefusal::BlanksAroundName:
        ui::exclamation(this, QStringLiteral("用户名前后不能有空格！"));
        break;
    case OperatorRefusal::NameTaken:
        ui::stop(this, QStringLiteral("此用户名已经存在，请换一个用户名！"));
        break;
    case OperatorRefusal::LastOperator:
        ui::stop(this, QStringLiteral("不能删除最后一个操作员！"));
        break;
    case OperatorRefusal::NoManagerLeft:
        ui::stop(this, QStringLiteral("至少要有一个操作员拥有“系统权限分配”权限，不能这样修改或删除！"));
        break;
    }
    return true;
}

bool OperatorsWindow::acceptConfirm() {
    bool accepted = false;
    ui::guarded(this, [&] {
        accepted =
            !refuses(confirmRefusal(m_name->text(), currentId(), m_rights[operatorsRight - 1]->isChecked()));
    });
    if (!accepted)
        m_name->setFocus();
    return accepted;
}

void OperatorsWindow::completeRecord() {
    // An operator whose password has no value could never log in; an empty one is typed as nothing.
    if (records()->value(QStringLiteral("pass")).isNull())
        records()->setValue(QStringLiteral("pass"), QString(""));
}

bool OperatorsWindow::acceptDelete() {
    bool accepted = false;
    ui::guarded(this, [&] { accepted = !refuses(deleteRefusal(currentId())); });
    return accepted;
}

// The list is read again; the second operator shows, or the only one left.
void OperatorsWindow::afterDelete() {
    records()->refresh();
    if (records()->recordCount() == 0)
        return;
    records()->moveNext();
    if (records()->eof())
        records()->movePrevious();
}

} // namespace admin
