#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace admin {

// One statement of the tidy and where the progress bar stands after it (-1: it stays).
struct TidyStatement {
    QString sql;
    int barAfter;
};

// The statements in the order they run: each header table is tidied before the lines that are
// compared with it.
QList<TidyStatement> tidyStatements();

// Deletes the rows the windows leave incomplete, all statements in one transaction: the tidy takes
// effect whole or not at all. A document it deletes leaves the stock totals with it, so they stay the
// ones the stored documents make. progress is called after every statement with its index. Raises
// DbError.
void tidyDatabase(const std::function<void(int statement)>& progress = {});

} // namespace admin
