#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace ui {

// How a button takes its width in its row.
enum class ButtonWidth {
    Caption, // as wide as its caption needs
    Shared,  // one of a dozen in a row: gives way rather than widen the window past the work area
};

// A push button with the name of the control it stands for and its caption; Enter in a box never
// presses it.
QPushButton* commandButton(QWidget* parent, const QString& objectName, const QString& caption,
                           ButtonWidth width = ButtonWidth::Caption);

} // namespace ui
