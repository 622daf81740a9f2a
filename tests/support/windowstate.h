#pragma once

#include <QStringList>

class QWidget;

// What a window shows and holds, to compare before and after an action: the state of its buttons and
// inputs, the texts of its boxes and lists, and every row of every data control it keeps (current row,
// values, whether written).
QStringList windowState(const QWidget* window);
