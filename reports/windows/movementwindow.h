#pragma once

#include "reports/movementkind.h"
#include "reports/period.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QTableView;

namespace grid {
class RecordSetModel;
}

namespace reports {

class FilterBoxes;

// A movement query window: the document lines of one stock class and direction joined with their
// headers, listed in full when it opens, then filtered by the value lists and a period, summed over the
// period, and printed. It only reads.
class MovementWindow : public QWidget {
    Q_OBJECT
public:
    explicit MovementWindow(const MovementKind& kind, QWidget* parent = nullptr);

    const MovementKind& kind() const { return m_kind; }

private:
    // Fills the five value lists from the lines table; a failure is reported once and the lists that
    // could be read are filled.
    void combo_load();
    void buildScreen();
    void load();
    Period period() const;
    // The filtered lines of the period; false when the period was refused or the query failed.
    bool detail_load();
    void pick(int index);
    void clearFilters();
    void printDetail();
    void summarise();
    void showDateAndNumber(bool shown);

    const MovementKind& m_kind;
    grid::RecordSetModel* m_model;
    QTableView* m_grid;
    QLabel* m_caption;
    FilterBoxes* m_filters;
    QDateEdit* m_start;
    QDateEdit* m_end;
};

} // namespace reports
