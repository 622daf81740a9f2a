#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace db {
class DataControl;
}

namespace grid {

// Shows one field of a data control's current row in a widget and writes the widget's changes back
// into that row, whether the operator typed them or code set them, as a bound box always has. Showing a
// new row does not count as a change. Only what a clerk could have typed is written: a change to a box
// that takes no input (disabled, or a read-only line edit), as a tool working the program from outside
// can make, is undone and the box shows the row's value again; a change while the control does not
// write (a record window in the browse mode) is only shown, until the binding shows a row again.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    // How a stored value becomes the widget's text, and back.
    struct Conversion {
        std::function<QString(const QVariant&)> toText;
        std::function<QVariant(const QString&)> fromText;
    };

    static FieldBinding* bind(db::DataControl* control, const QString& field, QLineEdit* box,
                              Conversion conversion = {});
    static FieldBinding* bind(db::DataControl* control, const QString& field, QComboBox* box);
    // A check box over a yes/no text column: ticked writes "True", cleared "False".
    static FieldBinding* bind(db::DataControl* control, const QString& field, QCheckBox* box);

    // Shows the current row again.
    void load();

private:
    FieldBinding(db::DataControl* control, const QString& field, QWidget* widget);
    void store(const QVariant& value);

    db::DataControl* m_control;
    QString m_field;
    QPointer<QWidget> m_widget;
    std::function<void(const QVariant&)> m_show;
    bool m_loading = false;
};

} // namespace grid
