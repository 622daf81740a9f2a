#pragma once

#include <QString>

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

} // namespace admin
