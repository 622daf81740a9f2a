#pragma once

#include <QString>
#include <optional>

struct sqlite3;

namespace admin {

// The right that opens the operators window (t25): without an operator holding it, nobody could ever
// manage the operators again.
inline constexpr int operatorsRight = 25;

// Whether an operator other than the one stored under exceptId (0: none stored yet) has this name, in
// any case. Raises DbError.
bool operatorNameTaken(const QString& name, qint64 exceptId);
// The operators who can log in (login::canLogIn; of names alike but for case, the first stored, as
// the log-in finds it), and how many of them hold the operators right.
struct LogInCount {
    int operators = 0;
    int managers = 0;
};
// Counts them on a connection, as though the operator stored under except were gone: what a delete or a
// change of that operator leaves. Raises DbError.
LogInCount operatorsWhoCanLogIn(sqlite3* connection, std::optional<qint64> except = std::nullopt);
// The same on the open database, but for the operator stored under exceptId (0: none stored yet).
LogInCount otherOperatorsWhoCanLogIn(qint64 exceptId);
// Refuses (db::NotStockroomFile) a database offered for restore after which nobody could log in, or
// nobody could manage the operators: one operator at least must be able to log in and hold the
// operators right.
void checkRestoredOperators(sqlite3* file);

} // namespace admin
