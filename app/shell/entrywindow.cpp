#include "app/shell/entrywindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace shell {

void EntryWindow::closeByCode() {
    // The rollback restores the flag when close() returns, so only this one close gets past the
    // editing check.
    const QScopedValueRollback closing(m_closingByCode, true);
    close();
}

void EntryWindow::closeEvent(QCloseEvent* event) {
    // The close box is refused while editing. A close made through closeByCode passes.
    if (isEditing() && !m_closingByCode) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool EntryWindow::enterMovesOn(const QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

} // namespace shell
