#pragma once

#include <QString>
#include <QStringList>

namespace posting {

enum class StockClassCode { Finished, SemiFinished, RawMaterial, Defective };

// A stock class as posting sees it: its stock-totals table, whether its items carry a colour and a goods
// type, the columns that make its stock key (in lookup order) and the columns an inserted row is given
// (in insert order).
struct StockClass {
    StockClassCode code;
    QString totalsTable;
    bool hasColour;
    bool hasGoodsType;
    QStringList keyColumns;
    QStringList insertColumns;
};

const StockClass& stockClass(StockClassCode code);

} // namespace posting
