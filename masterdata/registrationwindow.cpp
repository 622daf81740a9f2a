/*
 * The factory registration window: six boxes bound to the columns of sys_gsmc, which hold the
 * company's header details. Confirm needs the factory name, writing fills the blank address,
 * phone, fax and web boxes with two spaces, and after a confirm the first row is read into the
 * application's company values.
 */
#include "masterdata/registrationwindow.h"

#include "app/appcontext.h"
#include "app/db/datacontrol.h"
#include "app/grid/fieldbinding.h"
#include "app/shell/companyvalues.h"
#include "app/ui/prompter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace masterdata {
namespace {

shell::RecordDesign design() {
    shell::RecordDesign design;
    design.editCaption = QStringLiteral("修改");
    design.navigationCaptions = shell::endNavigationCaptions();
    return design;
}

struct Box {
    const char* column;
    const char* caption;
};

// Index i pairs a column with box Text_i and its caption; box 0, the factory name, is the one
// accept checks.
const Box boxes[6] = {{"yymc", "工厂名称："},  {"jybm", "英文名称："}, {"yydz", "工厂地址："},
                      {"phone", "电话号码："}, {"fax", "传真号码："},  {"http", "工厂网址："}};

} // namespace

RegistrationWindow::RegistrationWindow(QWidget* parent)
    : RecordWindow("Sys_YYsz", "工厂注册_报表表头设置", design(), parent) {
    resize(600, 380);
    auto* grid = new QGridLayout;
    QList<QWidget*> cycle;
    // The arrow cycle runs in row order, from the factory name down to the web address.
    for (int i = 0; i < 6; ++i) {
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        auto* label = new QLabel(boxes[i].caption, this);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        label->setBuddy(m_text[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(m_text[i], i, 1);
        addInput(m_text[i]);
        cycle << m_text[i];
    }
    setArrowCycle(cycle);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttonBar());
    start();
}

void RegistrationWindow::load() {
    records()->setQuery("sys_gsmc");
    records()->refresh();
    for (int i = 0; i < 6; ++i)
        grid::FieldBinding::bind(records(), boxes[i].column, m_text[i]);
}

bool RegistrationWindow::accept() {
    // Only emptiness is tested, so a name of blanks passes.
    if (m_text[0]->text().isEmpty()) {
        ui::exclamation(this, QStringLiteral("医院名称不能为空") + QChar(0xE024));
        m_text[0]->setFocus();
        return false;
    }
    return true;
}

void RegistrationWindow::write() {
    // Address, phone, fax and web address are never stored empty; the English name may be.
    for (int i : {5, 2, 3, 4}) {
        if (m_text[i]->text().isEmpty())
            m_text[i]->setText(QStringLiteral("  "));
    }
    // The boxes are filled first, so the base write stores the two spaces in place of empty texts.
    RecordWindow::write();
}

void RegistrationWindow::afterConfirm() {
    m_text[0]->setFocus();
    // With no row there is nothing to read the company values from.
    if (records()->recordCount() == 0)
        return;
    records()->moveFirst();
    // Only the first row feeds the company values; the status bar keeps what the log-in wrote.
    shell::readCompanyValues(app::context());
}

void RegistrationWindow::afterCancel() {
    m_text[0]->setFocus();
    RecordWindow::afterCancel();
}

void RegistrationWindow::afterDelete() {
    records()->refresh();
    if (records()->recordCount() > 0)
        records()->moveLast();
}

} // namespace masterdata
