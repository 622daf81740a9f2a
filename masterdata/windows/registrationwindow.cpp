#include "masterdata/windows/registrationwindow.h"

#include "app/appcontext.h"
#include "app/companyvalues.h"
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/tablenames.h"
#include "app/grid/fieldbinding.h"
#include "app/ui/prompter.h"
#include "masterdata/recordchecks.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace masterdata {
namespace {

shell::RecordDesign design() {
    return {.editCaption = QStringLiteral("修改"), .navigationCaptions = shell::endNavigationCaptions()};
}

} // namespace

RegistrationWindow::RegistrationWindow(QWidget* parent)
    : RecordWindow("Sys_YYsz", "工厂注册_报表表头设置", design(), parent) {
    resize(600, 380);
    auto* grid = new QGridLayout;
    m_nameBox = addLabelledBox(grid, 0, "工厂名称：", "Label2");
    m_englishNameBox = addLabelledBox(grid, 1, "英文名称：", "Label2");
    m_addressBox = addLabelledBox(grid, 2, "工厂地址：", "Label2");
    m_phoneBox = addLabelledBox(grid, 3, "电话号码：", "Label2");
    m_faxBox = addLabelledBox(grid, 4, "传真号码：", "Label2");
    m_webBox = addLabelledBox(grid, 5, "工厂网址：", "Label2");
    setArrowCycle({m_nameBox, m_englishNameBox, m_addressBox, m_phoneBox, m_faxBox, m_webBox});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttonBar());
    start();
}

void RegistrationWindow::load() {
    records()->setQuery(db::tables::company);
    records()->setEmptyTextOnNew({"jybm"}); // an English name left empty is stored empty
    records()->refresh();
    grid::FieldBinding::bind(records(), "yymc", m_nameBox);
    grid::FieldBinding::bind(records(), "jybm", m_englishNameBox);
    grid::FieldBinding::bind(records(), "yydz", m_addressBox);
    grid::FieldBinding::bind(records(), "phone", m_phoneBox);
    grid::FieldBinding::bind(records(), "fax", m_faxBox);
    grid::FieldBinding::bind(records(), "http", m_webBox);
}

bool RegistrationWindow::acceptConfirm() {
    if (registrationRefused(m_nameBox->text())) {
        // Kept exactly as the system has always shown it, its trailing private-use character included.
        ui::exclamation(this, QStringLiteral("医院名称不能为空") + QChar(0xE024));
        m_nameBox->setFocus();
        return false;
    }
    return true;
}

void RegistrationWindow::completeRecord() {
    // Address, phone, fax and web address are never stored empty; the English name may be.
    for (QLineEdit* box : {m_webBox, m_addressBox, m_phoneBox, m_faxBox}) {
        if (box->text().isEmpty())
            box->setText(QStringLiteral("  "));
    }
}

void RegistrationWindow::afterConfirm() {
    m_nameBox->setFocus();
    if (records()->recordCount() == 0)
        return;
    records()->moveFirst();
    // Only the first row feeds the company values; the status bar keeps what the log-in wrote.
    app::readCompanyValues(app::context());
}

void RegistrationWindow::afterCancel() {
    m_nameBox->setFocus();
    RecordWindow::afterCancel();
}

void RegistrationWindow::afterDelete() {
    records()->refresh();
    if (records()->recordCount() > 0)
        records()->moveLast();
}

} // namespace masterdata
