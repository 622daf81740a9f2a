#pragma once

#include <QString>
#include <QStringList>

namespace posting {

enum class StockClassCode { Finished, SemiFinished, RawMaterial, Defective };

// A stock class as posting sees it: its stock-totals table, the columns that make its stock key (in
// lookup order) and the columns an inserted row is given (in insert order).
struct StockClass {
    StockClassCode code;
    QString totalsTable;
    QStringList keyColumns;
    QStringList insertColumns;
};

const StockClass& stockClass(StockClassCode code);

} // namespace posting
