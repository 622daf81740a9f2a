#pragma once

#include "app/db/statements/entryjournal.h"

#include <functional>

class QWidget;

namespace shell {

// Finishes the entries the windows left open and returns what the operator is told of them: the program's
// own finishes those of every window that keeps them (the start-up, and a restore, which installs a file
// with entries of its own, each saying so).
using FinishOpenEntries = std::function<db::FinishedEntries(db::Finishing)>;

// Tells the operator which entries were put right and which stay open for a clerk to correct.
void tellFinishedEntries(QWidget* parent, const db::FinishedEntries& finished);

} // namespace shell
