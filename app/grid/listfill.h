#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QObject;

namespace grid {

// Makes a list box that also takes typed text keep exactly what is typed: no item is added by Enter and no
// completion lengthens a typed text to an item it begins ("成" to "成品仓库"), as the stock room's lists
// never did.
void keepTypedText(QComboBox* box);

// Runs pick, with the item's index, when the operator picks an item of such a box's list with the mouse
// or the keys. Qt announces a typed text that equals an item as picked when the box is left or Enter is
// pressed; that runs nothing here: typed text waits for whatever reads the box next.
void onPick(QComboBox* box, QObject* context, const std::function<void(int)>& pick);

// The mouse wheel picks in the box only while the box has the focus, and gives it none: a wheel turned
// over a list the clerk is not working in goes on to what lies under it, so the pointer passing over the
// box on its way picks no item (which would write it, or run a query).
void pickByWheelOnlyInFocus(QComboBox* box);

// Shows a text in a box that also takes typed text. The item it equals (in any case) becomes the list's
// current one, so the list drops down at it and Up and Down move on from it.
void showText(QComboBox* box, const QString& text);

// Refills a list with the values read, keeping the text shown; no values leave the list as it was. A
// list whose values cannot be read keeps what it offered.
void refillList(QComboBox* box, const std::function<QStringList()>& read);

} // namespace grid
