/*
 * Gives AlarmOption a screen-reader interface of its own: a radio button whose Toggle clicks the
 * option. The constructor installs an accessibility factory that answers only for AlarmOption and
 * leaves every other class to Qt's other factories.
 */
#include "reports/windows/alarmoption.h"

#include <QAccessibleWidget>

namespace reports {
namespace {

// What a screen reader sees of an option: Qt's own radio button, but with a Toggle that clicks.
class AlarmOptionAccessible : public QAccessibleWidget {
public:
    explicit AlarmOptionAccessible(AlarmOption* option)
        : QAccessibleWidget(option, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        // Without an accessible name, the visible caption serves as the name.
        if (t == QAccessible::Name && option()->accessibleName().isEmpty())
            return option()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The base widget interface knows nothing of checking, so checkable, checked and pressed
        // are read from the button on every call.
        state.checkable = true;
        state.checked = option()->isChecked();
        state.pressed = option()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (option()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == toggleAction()) {
            // A disabled option ignores a Toggle asked for anyway, and does not pass it on to the
            // base actions.
            if (option()->isEnabled())
                option()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because accessibleOption makes this interface only for an AlarmOption.
    AlarmOption* option() const { return static_cast<AlarmOption*>(widget()); }
};

QAccessibleInterface* accessibleOption(const QString& className, QObject* object) {
    // Returning null for any other class name lets Qt look elsewhere for that object's interface.
    if (className == QLatin1String(AlarmOption::staticMetaObject.className()))
        return new AlarmOptionAccessible(static_cast<AlarmOption*>(object));
    return nullptr;
}

} // namespace

AlarmOption::AlarmOption(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    QAccessible::installFactory(accessibleOption); // once: a factory already installed is not added again
}

} // namespace reports
