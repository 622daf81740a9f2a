#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace shell {
class WindowRegistry;
}

namespace admin {

// Sys_XTYh: runs the database tidy, showing its progress statement by statement.
class TidyWindow : public QWidget {
    Q_OBJECT
public:
    explicit TidyWindow(shell::WindowRegistry& registry, QWidget* parent = nullptr);

    void run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::WindowRegistry& m_registry;
    QLabel* m_progressText;
    QProgressBar* m_bar;
    QWidget* m_run;
    QString m_shownBefore; // the progress text before the press, put back when the run does not happen
};

} // namespace admin
