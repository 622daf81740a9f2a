#pragma once

#include "app/shell/editguard.h"

#include <QWidget>

class QKeyEvent;

namespace shell {

// A window with an entry state, the base of the record and document windows: its close box does nothing
// while an entry is open (the entry is confirmed or cancelled first), though the window may still close
// itself, and Enter in a box it watches moves on as Tab does.
class EntryWindow : public QWidget, public EditGuard {
    Q_OBJECT
protected:
    using QWidget::QWidget;

    // Closes the window whatever its state, as its return button does.
    void closeByCode();
    void closeEvent(QCloseEvent* event) override;
    // Enter and Return move the focus on as Tab does; true when the key was one of them.
    bool enterMovesOn(const QKeyEvent* key);

private:
    bool m_closingByCode = false;
};

} // namespace shell
