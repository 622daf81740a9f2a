/*
 * Ties one field of a data control's current row to a line edit, combo box or check box, in both
 * directions. Each binding is owned by its widget. It reloads the widget when the control moves to
 * another row or when that field of the current row changes, and store() writes back what the
 * clerk changes. m_loading breaks the loop between the two: text set while loading fires the
 * widget's change signal, which store() then ignores, and the control's echo of a write the
 * binding made itself does not reload the widget. Each bind() sets m_show, connects the widget's
 * change signal and shows the stored value at once.
 */
#include "app/grid/fieldbinding.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/vbtext.h"
#include "app/grid/listfill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace grid {
namespace {

// Whether a clerk can change what the widget shows.
bool takesInput(const QWidget* widget) {
    if (!widget || !widget->isEnabled())
        return false;
    // Only a line edit has a read-only state here; any other widget takes input whenever it is
    // enabled.
    const auto* box = qobject_cast<const QLineEdit*>(widget);
    return !box || !box->isReadOnly();
}

} // namespace

FieldBinding::FieldBinding(db::DataControl* control, const QString& field, QWidget* widget)
    : QObject(widget), m_control(control), m_field(field), m_widget(widget) {
    connect(control, &db::DataControl::currentChanged, this, &FieldBinding::load);
    connect(control, &db::DataControl::valueChanged, this, [this](int row, const QString& changed) {
        // Field names match without regard to case, so a change reported for "QTY" reloads a
        // binding on "Qty".
        if (row == m_control->currentRow() && changed.compare(m_field, Qt::CaseInsensitive) == 0)
            load();
    });
}

void FieldBinding::load() {
    if (!m_widget || m_loading)
        return;
    m_loading = true;
    // With no current row, the widget shows what a null value shows: empty text, or an unchecked
    // box.
    m_show(m_control->hasCurrent() ? m_control->value(m_field) : QVariant());
    m_loading = false;
}

void FieldBinding::store(const QVariant& value) {
    if (m_loading)
        return;
    // A change the clerk could not have made, in a disabled or read-only widget, is not written;
    // the widget is put back to the stored value instead.
    if (!takesInput(m_widget)) {
        load();
        return;
    }
    // With no current row, or while the control cannot be written, the typed value stays only in
    // the widget.
    if (!m_control->hasCurrent() || !m_control->isWritable())
        return;
    const QVariant stored = m_control->value(m_field);
    // An empty box over a Null field is no change.
    if (stored.isNull() && value.toString().isEmpty())
        return;
    m_loading = true;
    m_control->setValue(m_field, value);
    m_loading = false;
    if (value.toString().contains(QChar(0)))
        load(); // the row took the text without its NUL: the box shows what is stored
}

FieldBinding* FieldBinding::bind(db::DataControl* control, const QString& field, QLineEdit* box,
                                 Conversion conversion) {
    auto* binding = new FieldBinding(control, field, box);
    // By default, Null shows as empty text, numbers show in their shortest form, and typed text is
    // stored as it stands.
    const auto toText =
        conversion.toText ? conversion.toText : [](const QVariant& v) { return db::vbText(v); };
    const auto fromText =
        conversion.fromText ? conversion.fromText : [](const QString& t) { return QVariant(t); };
    binding->m_show = [box, toText](const QVariant& value) { box->setText(toText(value)); };
    connect(box, &QLineEdit::textChanged, binding,
            [binding, fromText](const QString& text) { binding->store(fromText(text)); });
    binding->load();
    return binding;
}

FieldBinding* FieldBinding::bind(db::DataControl* control, const QString& field, QComboBox* box) {
    auto* binding = new FieldBinding(control, field, box);
    binding->m_show = [box](const QVariant& value) { showText(box, db::vbText(value)); };
    connect(box, &QComboBox::editTextChanged, binding,
            [binding](const QString& text) { binding->store(text); });
    binding->load();
    return binding;
}

FieldBinding* FieldBinding::bind(db::DataControl* control, const QString& field, QCheckBox* box) {
    auto* binding = new FieldBinding(control, field, box);
    binding->m_show = [box](const QVariant& value) {
        // The box is checked only when the stored text, with blanks trimmed, is exactly "True";
        // toggling it writes "True" or "False".
        box->setChecked(db::vbTrim(db::vbText(value)) == u"True");
    };
    connect(box, &QCheckBox::toggled, binding, [binding](bool checked) {
        binding->store(checked ? QStringLiteral("True") : QStringLiteral("False"));
    });
    binding->load();
    return binding;
}

} // namespace grid
