/*
 * Builds a window's command button, named after its control and kept from becoming the
 * auto-default.
 */
#include "app/ui/commandbutton.h"

#include <QPushButton>

namespace ui {

QPushButton* commandButton(QWidget* parent, const QString& objectName, const QString& caption,
                           ButtonWidth width) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    if (width == ButtonWidth::Shared) {
        // An Ignored horizontal policy lets the layout shrink the button below its caption, but
        // never below 48 pixels.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setMinimumWidth(48);
    }
    return button;
}

} // namespace ui
