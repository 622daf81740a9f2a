#pragma once

#include "reports/filters.h"

#include <QDate>
#include <QString>

namespace reports {

// The period of a movement query: two whole days, both included.
struct Period {
    QDate start;
    QDate end;

    // A start later than the end is refused; equal days pass.
    bool isValid() const { return start <= end; }
    // " AND column >= start AND column < the day after the end", on the stored date itself: exact
    // whatever time of day a stored value may carry, and served by the date index.
    Condition condition(const QString& dateColumn) const;
    // "自" start "至" end, each day as the pickers show it, then the tail.
    QString title(const QString& tail) const;
};

// The refusal of a period whose start lies after its end.
inline QString periodRefusal() {
    return QStringLiteral("选定的起始日期不能大于截止日期.");
}

} // namespace reports
