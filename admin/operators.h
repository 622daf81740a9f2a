#pragma once

#include "app/db/statements/connection.h"

#include <QString>
#include <optional>

namespace admin {

// The right that opens the operators window (t25): without an operator holding it, nobody could ever
// manage the operators again.
inline constexpr int operatorsRight = 25;

// The operators who can log in (login::canLogIn; of names alike but for case, the first stored, as
// the log-in finds it), and how many of them hold the operators right.
struct LogInCount {
    int operators = 0;
    int managers = 0;
};
// Counts them on a connection, as though the operator stored under except were gone: what a delete or a
// change of that operator leaves. Raises DbError.
LogInCount operatorsWhoCanLogIn(db::Connection connection, std::optional<qint64> except = std::nullopt);

// What the operators window refuses, in the order it checks: the first check that a confirm or a delete
// fails. Only an operator who can log in is stored (the log-in finds a name in any case and compares it
// untrimmed), and no change leaves nobody who can log in holding the operators right. Each raises
// DbError.
enum class OperatorRefusal { None, NoName, BlanksAroundName, NameTaken, LastOperator, NoManagerLeft };
// A confirm of the operator stored under id (0: a new one) with that name, holding the operators right or
// not.
OperatorRefusal confirmRefusal(const QString& name, qint64 id, bool holdsOperatorsRight);
// A delete of the operator stored under id.
OperatorRefusal deleteRefusal(qint64 id);
// Refuses (db::NotStockroomFile) a database offered for restore after which nobody could log in, or
// nobody could manage the operators: one operator at least must be able to log in and hold the
// operators right.
void checkRestoredOperators(db::Connection file);

} // namespace admin
