/*
 * Defines show(), which shows the given widget; parent must not be null.
 */
#include "rules/windows/view.h"

#include <QWidget>

void show(QWidget* parent) {
    parent->show();
}
