#pragma once

#include <QString>

struct sqlite3;

namespace admin {

// The right that opens the operators window (t25): without an operator holding it, nobody could ever
// manage the operators again.
inline constexpr int operatorsRight = 25;

// Whether an operator other than the one stored under exceptId (0: none stored yet) has this name, in
// any case. Raises DbError.
bool operatorNameTaken(const QString& name, qint64 exceptId);
// How many operators other than the one stored under exceptId hold the operators right. Raises DbError.
int otherOperatorsHoldingOperatorsRight(qint64 exceptId);
// Raises DbError.
int operatorCount();
// Refuses (db::NotStockroomFile) a database offered for restore after which nobody could log in, or
// nobody could manage the operators: one operator at least must be able to log in and hold the
// operators right.
void checkRestoredOperators(sqlite3* file);

} // namespace admin
