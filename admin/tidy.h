#pragma once

#include <QList>
#include <functional>

namespace admin {

// Where the progress bar stands after each statement of the tidy, in the order they run (-1: it stays).
QList<int> tidyBarSteps();

// Deletes the rows the windows leave incomplete, all statements in one transaction: the tidy takes
// effect whole or not at all. A document it deletes leaves the stock totals with it, so they stay the
// ones the stored documents make. progress is called after every statement with its index. Raises
// DbError.
void tidyDatabase(const std::function<void(int statement)>& progress = {});

} // namespace admin
