#pragma once

#include <QWidget>

namespace shell {
class WindowRegistry;
}

namespace admin {

// sYS_ReS_BaK: a consistent copy of the database to a file the operator names (backup), and a checked
// stock-room database file put in its place (restore). After a restore every other function window
// closes, since what they show and hold belongs to the replaced file.
class BackupRestoreWindow : public QWidget {
    Q_OBJECT
public:
    explicit BackupRestoreWindow(shell::WindowRegistry& registry, QWidget* parent = nullptr);

    void backup();
    void restore();

private:
    QWidget* makeTab(const char* buttonName, const QString& caption, int closeIndex);

    shell::WindowRegistry& m_registry;
};

} // namespace admin
