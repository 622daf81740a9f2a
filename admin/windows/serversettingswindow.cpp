/*
 * Builds a window that edits the database server settings row through a data control whose four
 * line edits are bound to its columns. It can also test a connection with whatever the boxes hold
 * and write the row. The constructor loads the settings, making a new row when there is none,
 * before addBox binds each box to a column. "试连" reads the box texts directly and so needs no
 * saved row. "确认" writes the batch and closes the window only when the write went through.
 */
#include "admin/windows/serversettingswindow.h"

#include "admin/servertest.h"
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/tablenames.h"
#include "app/grid/fieldbinding.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace admin {

ServerSettingsWindow::ServerSettingsWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmODBCLogon"));
    setWindowTitle(QStringLiteral("服务器连接设置"));

    // The control must exist before any addBox call, because each call binds its box to a column
    // of this control.
    m_settings = new db::DataControl(this);
    m_settings->setObjectName(db::tables::settings);
    m_settings->setQuery(db::tables::settings); // the first row is the one in use
    m_settings->refresh();
    if (m_settings->recordCount() == 0)
        m_settings->addNew(); // written by "确认" alone

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraStep3"));
    auto* boxes = new QGridLayout(frame);
    m_server = addBox(boxes, "txtServer", QStringLiteral("服务器名称："), "datasource");
    m_user = addBox(boxes, "txtUID", QStringLiteral("用户名称："), "userID");
    m_password = addBox(boxes, "txtPWD", QStringLiteral("用户密码："), "password");
    m_database = addBox(boxes, "txtDatabase", QStringLiteral("数据库名称："), "database");

    auto* test = new QPushButton(QStringLiteral("试连"), this);
    test->setObjectName(QStringLiteral("Cmdtry"));
    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("Cmdcancel"));
    connect(test, &QPushButton::clicked, this, &ServerSettingsWindow::testConnection);
    connect(ok, &QPushButton::clicked, this, &ServerSettingsWindow::confirm);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    // Escape goes through the "返回" button's click, so it takes the same close path as pressing the
    // button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, back, &QPushButton::click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(test);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The widgets are chained in pairs, so Tab walks the four boxes in order and then the three
    // buttons.
    const QList<QWidget*> order{m_server, m_user, m_password, m_database, test, ok, back};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    resize(380, 220);
    m_server->setFocus();
}

QLineEdit* ServerSettingsWindow::addBox(QGridLayout* layout, const char* name, const QString& label,
                                        const char* field) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    auto* caption = new QLabel(label, this);
    caption->setBuddy(box);
    // Each call appends its caption and box on a row after those already used, so the boxes stack
    // in the order addBox is called.
    const int row = layout->rowCount();
    layout->addWidget(caption, row, 0);
    layout->addWidget(box, row, 1);
    // The box edits the named column of the control's current row, which is the row "确认" writes.
    grid::FieldBinding::bind(m_settings, QLatin1String(field), box);
    return box;
}

// The boxes as they show now, saved or not.
void ServerSettingsWindow::testConnection() {
    // The test blocks the thread, so a wait cursor is shown until it returns and the result is
    // reported.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened =
        testServerConnection({m_server->text(), m_user->text(), m_password->text(), m_database->text()});
    QApplication::restoreOverrideCursor();
    ui::information(this, opened ? QStringLiteral("连接成功 ！")
                                 : QStringLiteral("服务器设置有问题，请重新核对。"));
}

void ServerSettingsWindow::confirm() {
    // guarded's result decides the close: on a failed write the window stays open with the edits
    // still in the boxes.
    if (ui::guarded(this, [this] { m_settings->updateBatch(); }))
        close();
}

} // namespace admin
