/*
 * Keeps one factory and at most one live instance for each window name. open either brings the
 * live instance forward or builds one through the factory, makes it a top-level window that
 * deletes itself when closed, and tracks it with a QPointer, so a closed window reads as nullptr.
 * The bulk calls all walk openWindows, which skips deleted windows. A name must be added before
 * open can build it.
 */
#include "app/shell/windowregistry.h"

#include "app/shell/changeguard.h"

namespace shell {

void WindowRegistry::add(const QString& name, Factory factory) {
    // Inserting again under the same name replaces the factory; an instance that is already open
    // stays as it is.
    m_factories.insert(name, std::move(factory));
}

QWidget* WindowRegistry::open(const QString& name) {
    // This is nullptr both for a name never opened and for one whose window was closed, because
    // the QPointer cleared itself on deletion.
    if (QWidget* existing = window(name)) {
        existing->show();
        // show() leaves a minimized window minimized, so showNormal restores it before it is
        // raised.
        if (existing->isMinimized())
            existing->showNormal();
        existing->raise();
        existing->activateWindow();
        return existing;
    }
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.cend())
        return nullptr;
    // The factory must return a widget: its result is used without a check.
    QWidget* created = (*factory)();
    created->setWindowFlag(Qt::Window);
    created->setAttribute(Qt::WA_DeleteOnClose);
    // This overwrites the cleared pointer left by an earlier instance that was closed.
    m_open.insert(name, created);
    created->show();
    created->raise();
    created->activateWindow();
    return created;
}

QWidget* WindowRegistry::window(const QString& name) const {
    // For an unknown name, value() yields an empty QPointer, whose data() is nullptr.
    return m_open.value(name).data();
}

QList<QWidget*> WindowRegistry::openWindows() const {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& window : m_open)
        if (window)
            result << window.data();
    return result;
}

bool WindowRegistry::abandonChanges() const {
    bool all = true;
    for (QWidget* window : openWindows()) {
        if (auto* guard = dynamic_cast<ChangeGuard*>(window))
            all = guard->abandonChange() && all;
    }
    return all;
}

bool WindowRegistry::anyChanging() const {
    for (QWidget* window : openWindows()) {
        if (const auto* guard = dynamic_cast<const ChangeGuard*>(window); guard && guard->isChanging())
            return true;
    }
    return false;
}

void WindowRegistry::closeAllExcept(const QWidget* keep) const {
    for (QWidget* window : openWindows())
        if (window != keep)
            window->close();
}

WindowRegistry& windows() {
    // This is a function-local static, created on the first call and shared by every caller.
    static WindowRegistry registry;
    return registry;
}

} // namespace shell
