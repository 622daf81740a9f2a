#pragma once

#include <QList>
#include <QString>
#include <functional>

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

// Runs an action that writes, through data controls or statements, in one transaction: it takes effect
// whole or not at all. When it fails the controls are put back as they were before it (the rows they
// had written hold as pending again, since the writes were rolled back) and the failure passes on.
void writeWhole(const QList<DataControl*>& controls, const std::function<void()>& action);

} // namespace db
