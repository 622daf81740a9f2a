#pragma once

#include <QLineEdit>

namespace grid {

// The editor of a number cell. Characters typed into it one at a time (keys, or an input method
// committing each) are held to a number as a clerk types one (a minus sign, digits, one point, in ASCII
// or full-width forms); one that would make anything else is quietly not taken. A whole text arriving
// at once (a paste, an input method's commit of several characters, a drop, the accessibility
// interface) is taken as the number a clerk means by it (db::plainNumber); a text whose meaning is in
// doubt is refused, the editor keeping what it held, and refused() names it.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    // Shows a stored value to edit, as storedText() gives it; a stored text that is no number stands as it
    // is and is taken back as it is, refused by nobody, since the clerk did not type it.
    void showStored(const QVariant& value);
    // A stored number in plain digits, which the editor takes as typed; any other value as its text.
    static QString storedText(const QVariant& value);

signals:
    void refused(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    class Validator;
    bool m_typing = false; // the text changes under a single character typed
    QString m_stored;      // the stored value's text the editor opened with, not the clerk's to refuse
};

} // namespace grid
