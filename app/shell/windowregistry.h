#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace shell {

// The function windows that the main window's tools open, plugged in by window name. Each exists at
// most once: created at its first opening as a top-level window that is deleted when closed, and
// brought to the front, state unchanged, when opened again.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    void add(const QString& name, Factory factory);

    // Opens the named window; nullptr (and nothing happens) when no window of that name is registered.
    QWidget* open(const QString& name);
    // The open instance, or nullptr.
    QWidget* window(const QString& name) const;
    QList<QWidget*> openWindows() const;
    // Asks every open window that guards a change to cancel it; false when one of them could not.
    bool abandonChanges() const;
    // Whether any open window is in the middle of a change.
    bool anyChanging() const;
    // Closes every open window but keep, as their own code would.
    void closeAllExcept(const QWidget* keep) const;

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_open;
};

// The program's registry, into which each subsystem plugs its windows.
WindowRegistry& windows();

} // namespace shell
