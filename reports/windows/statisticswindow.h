#pragma once

#include "reports/statisticskind.h"
#include "reports/stockstatistics.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTableView;

namespace grid {
class RecordSetModel;
}

namespace reports {

class FilterBoxes;

// A stock statistics window: the stock-totals table of one class, kept up (alarm marks, zero rows)
// when the window opens, then listed and filtered by the values of its lists and, where the class has
// limits, by where each quantity stands against them.
class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsWindow(const StatisticsKind& kind, QWidget* parent = nullptr);

    const StatisticsKind& kind() const { return m_kind; }

private:
    // Fills the five value lists from the table; a failure is reported once and the lists that could be
    // read are filled.
    void combo_load();
    void buildScreen();
    void load();
    void filter_refresh();
    void pick(int index);
    void clearFilters();
    Alarm alarm() const;

    const StatisticsKind& m_kind;
    grid::RecordSetModel* m_model;
    QTableView* m_grid;
    QLabel* m_title;
    FilterBoxes* m_filters;
    QButtonGroup* m_alarms;
    // Whether the option last pressed was the chosen one already: its click changes nothing to query on.
    bool m_pressedChosen = false;
};

} // namespace reports
