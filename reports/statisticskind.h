#pragma once

#include "app/grid/boundgrid.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

// The texts a statistics print puts on its layout; an empty text keeps the layout's design text.
struct StatisticsPrintTexts {
    QString title;
    QString previewCaption;
    QString nameHeading;
    QString materialHeading;
};

// The values in which the four stock statistics windows differ; one window class reads them.
struct StatisticsKind {
    QString windowName;
    QString caption;
    QString title;  // the line above the grid's headings
    QString table;  // the class's stock-totals table
    bool alarms;    // alarm marks and the four alarm options
    bool goodsType; // the sixth filter list, on the goods type
    QStringList filterCaptions;
    QList<grid::GridColumn> columns;
    QString orderBy;
    QString layout;
    StatisticsPrintTexts print;
};

const QList<StatisticsKind>& statisticsKinds();
// Null when no statistics window has that name.
const StatisticsKind* statisticsKind(const QString& windowName);

// The fixed entries of the goods-type list.
QStringList goodsTypes();

} // namespace reports
