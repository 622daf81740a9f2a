/*
 * Turns a window into lines of text to compare between two moments. First comes every button, line
 * edit and combo box with its name, text and enabled state. Then each data control follows with
 * its table, row count and current row, and one line per row of values. Each group follows
 * findChildren's order, so two snapshots of an unchanged window line up.
 */
#include "tests/support/windowstate.h"

#include "app/db/statements/datacontrol.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

QStringList windowState(const QWidget* window) {
    QStringList state;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        state << QStringLiteral("%1 %2 %3")
                     .arg(button->objectName(), button->isEnabled() ? "on" : "off",
                          button->isChecked() ? "checked" : "");
    for (const QLineEdit* box : window->findChildren<QLineEdit*>())
        state << QStringLiteral("%1 [%2] %3 %4")
                     .arg(box->objectName(), box->text(), box->isReadOnly() ? "read-only" : "",
                          box->isEnabled() ? "on" : "off");
    for (const QComboBox* box : window->findChildren<QComboBox*>())
        state << QStringLiteral("%1 [%2] %3")
                     .arg(box->objectName(), box->currentText(), box->isEnabled() ? "on" : "off");
    // Values are read through the control, not the database, so rows not yet saved appear too,
    // marked "pending".
    for (const db::DataControl* control : window->findChildren<db::DataControl*>()) {
        state << QStringLiteral("%1: %2 rows, at %3")
                     .arg(control->table())
                     .arg(control->recordCount())
                     .arg(control->currentRow());
        for (int row = 0; row < control->recordCount(); ++row) {
            QStringList values;
            for (const QString& field : control->fields()) {
                const QVariant value = control->valueAt(row, field);
                // A Null is written "NULL", as queryRows writes it, so it differs from empty text.
                values << (value.isNull() ? QStringLiteral("NULL") : value.toString());
            }
            state << QStringLiteral("  %1%2").arg(control->isPending(row) ? "pending " : "",
                                                  values.join(u'|'));
        }
    }
    return state;
}
