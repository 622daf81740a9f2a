/*
 * Builds and runs the modal log-in dialog over the main window. showLogIn constructs it, load
 * fills the name list and proposes the system account's name, then exec waits until attempt
 * accepts on a match or reject ends the process. A database failure at either step shows its
 * description and exits with status 1. On success the operator's name goes into the application
 * context, the rights switch tools off and the status-bar tool Tool38 gets the log-in line.
 */
#include "login/windows/loginwindow.h"

#include "app/appcontext.h"
#include "app/bands/activebar.h"
#include "app/db/statements/dberror.h"
#include "app/grid/listfill.h"
#include "app/grid/nuldropper.h"
#include "app/shell/mainwindow.h"
#include "app/ui/prompter.h"
#include "app/ui/twips.h"
#include "login/autocopy.h"
#include "login/logincheck.h"
#include "login/systemuser.h"
#include "login/windows/toolrights.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace login {

LoginWindow::LoginWindow(bands::ActiveBar& bar, QWidget* parent) : QDialog(parent), m_bar(bar) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("用户登录"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("C_NA"));
    grid::keepTypedText(m_name);
    // Both boxes are capped at credentialLength, the same limit canLogIn tests stored names and
    // passwords against.
    m_name->lineEdit()->setMaxLength(credentialLength);
    m_password = new QLineEdit(this);
    m_password->setMaxLength(credentialLength);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    // Every character shows as "*" (42), as the stock room's log-in always showed it, whatever mark the
    // desktop's style draws.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // A NUL would keep a name or password from matching the one stored, which holds none.
    grid::dropNulIn(m_name->lineEdit());
    grid::dropNulIn(m_password);
    auto* nameLabel = new QLabel(QStringLiteral("用户名："), this);
    nameLabel->setBuddy(m_name);
    auto* passwordLabel = new QLabel(QStringLiteral("密  码："), this);
    passwordLabel->setBuddy(m_password);

    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("Cmdcancel"));
    cancel->setAutoDefault(true); // Enter presses the focused button, 取消 included
    connect(ok, &QPushButton::clicked, this, &LoginWindow::attempt);
    connect(cancel, &QPushButton::clicked, this, &LoginWindow::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    // A fixed size from ui::toPixels, so the dialog cannot be resized.
    setFixedSize(ui::toPixels(4695), ui::toPixels(1875));
    m_name->setFocus();
}

bool LoginWindow::load() {
    try {
        m_name->addItems(operatorNames());
    } catch (const db::DbError& error) {
        databaseFailed(error.description());
        return false;
    }
    // The account the process runs under is proposed even when it is not one of the listed names.
    m_name->setEditText(systemUserName());
    m_name->setFocus();
    return true;
}

void LoginWindow::attempt() {
    try {
        // The box's current text, typed or chosen, goes to checkLogin untrimmed.
        const Attempt result = checkLogin(m_name->currentText(), m_password->text());
        switch (result.outcome) {
        case Outcome::UnknownName:
            ui::stop(this, QStringLiteral("没有此用户名，请重新选择！"));
            // An unknown name clears only the name box; the typed password stays.
            m_name->setEditText(QString());
            m_name->setFocus();
            break;
        case Outcome::WrongPassword:
            ui::stop(this, QStringLiteral("密码错误，请重新确认!"));
            // A wrong password clears only the password; the name stays for the next try.
            m_password->clear();
            m_password->setFocus();
            break;
        case Outcome::Success: {
            app::AppContext& context = app::context();
            context.operatorName = result.name;
            applyRights(result.rights, m_bar, context);
            m_bar.band(QStringLiteral("Band5"))
                ->tool(QStringLiteral("Tool38"))
                ->setCaption(
                    statusText(context.companyName, context.operatorName, ui::prompter().now().time()));
            // showLogIn reads this flag after exec returns, since accept alone does not tell it.
            m_succeeded = true;
            accept();
            break;
        }
        }
    } catch (const db::DbError& error) {
        databaseFailed(error.description());
        return;
    }
    // Reached after every press that got an outcome, wrong names and passwords included; the
    // return after a database failure skips it.
    autoCopy();
}

void LoginWindow::databaseFailed(const QString& description) {
    ui::failure(this, description);
    // Status 1 tells a database failure apart from a cancelled log-in, which exits with 0.
    ui::prompter().exitProcess(1);
}

// Esc and "取消" end the process; nothing else is asked.
void LoginWindow::reject() {
    hide();
    // Cancelling ends the process rather than returning from exec, so showLogIn never sees a
    // rejected dialog.
    ui::prompter().exitProcess(0);
}

// Only the window's own code closes it.
void LoginWindow::closeEvent(QCloseEvent* event) {
    // The title bar's close button does nothing; Esc still reaches reject through QDialog.
    event->ignore();
}

bool showLogIn(shell::MainWindow& main) {
    LoginWindow window(main.bands(), &main);
    // False means the database failed and the process is already ending, so exec is never reached.
    if (!window.load())
        return false;
    window.exec();
    return window.succeeded();
}

} // namespace login
