#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <tuple>

namespace db {

class DataControl;

// All or nothing for an action that writes several rows: commit() keeps what was written, leaving the
// scope without it rolls everything back. Guards nest (savepoints), so an action may call another.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    QString m_name;
    bool m_open = true;
};

// Whether a transaction is open on the database.
bool inTransaction();
// Calls task once, when the outermost transaction open now has committed or rolled back: for what must not
// happen amid one (the orderly end of the process would leave its write half done). One task waits at a
// time, a later one taking its place; task must not throw.
void afterOutermostTransaction(std::function<void()> task);

// Runs an action on data controls that writes nothing to the file (it appends, moves, reads): when it
// fails the controls are put back as they were before it and the failure passes on.
void restoreOnFailure(const QList<DataControl*>& controls, const std::function<void()>& action);
// Runs an action that writes, through data controls or statements, in one transaction: it takes effect
// whole or not at all. When it fails the controls are put back as they were before it (the rows they
// had written hold as pending again, since the writes were rolled back) and the failure passes on.
void writeWhole(const QList<DataControl*>& controls, const std::function<void()>& action);
// The same, putting back besides the values the action may change (the state of a rule unit).
template <class... Values>
void writeWhole(const QList<DataControl*>& controls, const std::function<void()>& action, Values&... values) {
    const std::tuple<Values...> before{values...};
    try {
        writeWhole(controls, action);
    } catch (...) {
        std::tie(values...) = before;
        throw;
    }
}

} // namespace db
