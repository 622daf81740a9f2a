#pragma once

#include "reports/movementkind.h"
#include "reports/period.h"
#include "reports/statisticskind.h"

#include <QString>

class QWidget;

namespace db {
class RecordSet;
}

namespace reports {

// "按条件打印" of a statistics window: the rows the grid shows, in its order, through the class's
// statistics list with the window's texts, in the modal preview. No query runs for the print.
void printStatistics(QWidget* parent, const StatisticsKind& kind, const db::RecordSet& rows);

// What a movement print lays out: the summary or the detail list of the window's class.
enum class MovementList { Summary, Detail };

// Prints the rows a movement window lists through its summary or detail list, titled with the period
// and the list's title tail, in the modal preview. Every text any window sharing the layout changes is set,
// so no print depends on which window printed before.
void printMovements(QWidget* parent, const MovementKind& kind, MovementList list, const Period& period,
                    const db::RecordSet& rows);

} // namespace reports
