#include "app/grid/listfill.h"

#include "app/db/statements/dberror.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace grid {
namespace {

// The text part of a list box, knowing when its editing finishes: the box then announces a typed text
// that equals an item as picked, and that is no pick.
class TypedTextEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    bool finishing() const { return m_finishing; }

protected:
    void focusOutEvent(QFocusEvent* event) override {
        const QScopedValueRollback finishing(m_finishing, true);
        QLineEdit::focusOutEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QScopedValueRollback finishing(m_finishing, m_finishing || enter);
        QLineEdit::keyPressEvent(event);
    }

private:
    bool m_finishing = false;
};

// Passes a wheel turned over a widget without the focus on to the widgets under it.
class WheelOnlyInFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepTypedText(QComboBox* box) {
    box->setLineEdit(new TypedTextEdit(box));
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

void onPick(QComboBox* box, QObject* context, const std::function<void(int)>& pick) {
    QObject::connect(box, &QComboBox::activated, context, [box, pick](int index) {
        const auto* edit = dynamic_cast<const TypedTextEdit*>(box->lineEdit());
        if (!edit || !edit->finishing())
            pick(index);
    });
}

void pickByWheelOnlyInFocus(QComboBox* box) {
    box->setFocusPolicy(Qt::StrongFocus); // a click or Tab gives the focus, the wheel does not
    box->installEventFilter(new WheelOnlyInFocus(box));
}

void showText(QComboBox* box, const QString& text) {
    if (const int item = box->findText(text, Qt::MatchFixedString); item >= 0)
        box->setCurrentIndex(item);
    box->setEditText(text);
}

void refillList(QComboBox* box, const std::function<QStringList()>& read) {
    try {
        const QStringList values = read();
        if (values.isEmpty())
            return;
        const QSignalBlocker blocker(box); // the shown text stays; refilling is no edit
        const QString shown = box->currentText();
        box->clear();
        box->addItems(values);
        showText(box, shown);
    } catch (const db::DbError&) {
    }
}

} // namespace grid
