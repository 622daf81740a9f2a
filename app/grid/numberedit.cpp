#include "app/grid/numberedit.h"

#include "app/db/statements/vbtext.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>
#include <QValidator>
#include <cmath>

namespace grid {

class NumberEdit::Validator : public QValidator {
public:
    explicit Validator(NumberEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int& position) const override {
        if (db::isTypedNumber(input))
            return Acceptable;
        if (input == m_edit->m_stored)
            return Acceptable; // left as it was, it is written nowhere
        if (m_edit->m_typing)
            return Invalid;
        const std::optional<QString> number = db::plainNumber(input);
        if (!number) {
            emit m_edit->refused(input);
            return Invalid;
        }
        input = *number;
        position = int(input.size());
        return Acceptable;
    }

private:
    NumberEdit* m_edit;
};

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new Validator(this));
}

void NumberEdit::showStored(const QVariant& value) {
    m_stored = storedText(value);
    setText(m_stored);
}

QString NumberEdit::storedText(const QVariant& value) {
    // Plain digits for what a clerk could have typed; a value nobody types (tinier than the millionth a
    // posting keeps, or beyond any stock) keeps its exponent rather than hundreds of digits.
    const double number = value.toDouble();
    const double size = std::abs(number);
    if (value.typeId() == QMetaType::Double && (number == 0 || (size >= 1e-6 && size < 1e15)))
        return QLocale::c().toString(number, 'f', QLocale::FloatingPointShortest);
    return db::vbText(value);
}

void NumberEdit::keyPressEvent(QKeyEvent* event) {
    // A paste by its keys, or a key that brings several characters at once, is a whole text arriving.
    const QScopedValueRollback typing(m_typing,
                                      event->text().size() <= 1 && !event->matches(QKeySequence::Paste));
    QLineEdit::keyPressEvent(event);
}

void NumberEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QScopedValueRollback typing(m_typing, event->commitString().size() <= 1);
    QLineEdit::inputMethodEvent(event);
}

} // namespace grid
