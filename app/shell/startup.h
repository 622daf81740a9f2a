#pragma once

#include "app/shell/entryfinishing.h"

#include <QString>
#include <functional>
#include <memory>

namespace shell {

class MainWindow;
class WindowRegistry;

// The program's start: the splash; the lock on the database file; the refusal of a file of more than one
// name; the removal of what a restore that was killed left beside the database; the database opened and
// the company values read; the entries a crash left open finished; a pause with the splash up; the main
// window, then the log-in over it.
class Startup {
public:
    struct Options {
        QString databasePath;
        int pauseMs = 1000;
        // Shows the log-in over the main window and returns whether an operator logged in; the program's
        // own shows frmLogin modally.
        std::function<bool(MainWindow&)> logIn;
        // Finishes, before anyone logs in, the entries a crash left open, and returns what the operator is
        // told of them; the program's own finishes those of every window that keeps them. None when
        // unset.
        FinishOpenEntries finishOpenEntries = {};
    };

    Startup(WindowRegistry& registry, Options options);
    ~Startup();

    // True when an operator logged in and the event loop is to run; false when the process is ending.
    bool run();
    MainWindow* mainWindow() const { return m_main.get(); }

private:
    WindowRegistry& m_registry;
    Options m_options;
    std::unique_ptr<MainWindow> m_main;
};

// Plugs the shell's own windows into registry.
void registerShellWindows(WindowRegistry& registry);

} // namespace shell
