#pragma once

#include <QList>

class QObject;
class QWidget;

namespace shell {

// Down and Up move the focus round the boxes, from the watched one to the next (Down) or the previous
// (Up) that can take it now: a disabled, hidden or unfocusable box is passed over. False, and nothing
// happens, when the key is neither or watched is none of the boxes.
bool moveRoundBoxes(const QList<QWidget*>& boxes, const QObject* watched, int key);

} // namespace shell
