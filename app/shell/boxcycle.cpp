/*
 * Cycles the focus round a list of boxes for the Up and Down keys.
 */
#include "app/shell/boxcycle.h"

#include <QWidget>

namespace shell {

bool moveRoundBoxes(const QList<QWidget*>& boxes, const QObject* watched, int key) {
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    const int from = int(boxes.indexOf(qobject_cast<const QWidget*>(watched)));
    if (from < 0)
        return false;
    const int count = int(boxes.size());
    // Up adds count - 1, which is one step back modulo count without going negative: with four
    // boxes, starting from 0, Up tries 3, then 2, then 1.
    const int direction = key == Qt::Key_Down ? 1 : count - 1;
    for (int i = (from + direction) % count; i != from; i = (i + direction) % count) {
        QWidget* box = boxes.at(i);
        if (box->isEnabled() && box->isVisible() && box->focusPolicy() != Qt::NoFocus) {
            box->setFocus();
            break;
        }
    }
    // Returns true even when no other box could take the focus, so the key is still used up.
    return true;
}

} // namespace shell
