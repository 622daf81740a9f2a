#pragma once

#include "app/shell/entryfinishing.h"

#include <QWidget>

namespace shell {
class WindowRegistry;
}

namespace admin {

// sYS_ReS_BaK: a consistent copy of the database to a file the operator names (backup), and the data of a
// checked stock-room database file written into the database file (restore). After a restore every other
// function window closes, since what they show and hold belongs to the replaced data, and the entries the
// restored file holds open are finished as the next start would finish them.
class BackupRestoreWindow : public QWidget {
    Q_OBJECT
public:
    BackupRestoreWindow(shell::WindowRegistry& registry, shell::FinishOpenEntries finishOpenEntries,
                        QWidget* parent = nullptr);

    void backup();
    void restore();

private:
    QWidget* makeTab(const char* buttonName, const QString& caption, int closeIndex);

    shell::WindowRegistry& m_registry;
    shell::FinishOpenEntries m_finishOpenEntries;
};

} // namespace admin
