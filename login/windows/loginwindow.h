#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace bands {
class ActiveBar;
}
namespace shell {
class MainWindow;
}

namespace login {

// frmLogin: the one log-in of the run. On a match it records the operator, switches off the tools of
// rights not granted, writes the status bar and closes; its cancel ends the process. After every
// press of "确认" the database is copied to the automatic-copy path.
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(bands::ActiveBar& bar, QWidget* parent = nullptr);

    // Fills the name list and pre-fills the name; false when the database failed and the process is
    // ending.
    bool load();
    bool succeeded() const { return m_succeeded; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void attempt();
    void databaseFailed(const QString& description);

    bands::ActiveBar& m_bar;
    QComboBox* m_name;
    QLineEdit* m_password;
    bool m_succeeded = false;
};

// Shows frmLogin modally over the main window; true when an operator logged in.
bool showLogIn(shell::MainWindow& main);

} // namespace login
