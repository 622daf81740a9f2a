#pragma once

#include "app/kinds/gridcolumn.h"
#include "app/kinds/listtexts.h"
#include "posting/stockclass.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

// The values in which the four stock statistics windows differ; one window class reads them. The
// totals table, the colour and the goods type are those of the window's stock class.
struct StatisticsKind {
    QString windowName;
    QString caption;
    QString title; // the line above the grid's headings
    posting::StockClassCode stockClass;
    bool alarms;             // alarm marks and the four alarm options
    QString materialCaption; // the third filter list's caption
    QString orderBy;
    QString layout;
    // What the print sets on a layout it shares with another class; none where the layout is its own.
    kinds::ListTexts print;

    // The class's stock-totals table.
    QString table() const { return posting::stockClass(stockClass).totalsTable; }
    // The sixth filter list, on the goods type.
    bool goodsType() const { return posting::stockClass(stockClass).hasGoodsType; }
    QStringList filterCaptions() const;
    QList<kinds::GridColumn> columns() const;
};

const QList<StatisticsKind>& statisticsKinds();
// Null when no statistics window has that name.
const StatisticsKind* statisticsKind(const QString& windowName);

// The fixed items of the goods-type list: the goods types of the defective-goods windows.
QStringList goodsTypes();

} // namespace reports
