#pragma once

#include <QString>

namespace db {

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

} // namespace db
