#pragma once

#include <functional>

namespace admin {

// Where the progress bar stands once the tidy is done; it starts at 0.
constexpr int tidyBarFull = 1000;

// Deletes the rows the windows leave incomplete, all statements in one transaction: the tidy takes
// effect whole or not at all. A document it deletes leaves the stock totals with it, so they stay the
// ones the stored documents make. progress is called after every statement with where the progress bar
// stands then, from 0 to tidyBarFull. Raises DbError.
void tidyDatabase(const std::function<void(int bar)>& progress = {});

} // namespace admin
