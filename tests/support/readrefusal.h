#pragma once

#include <QByteArray>

// Refuses every read of a table once a row of another table has been deleted: a failure that strikes
// after an action's writes, while it lists again. It takes the connection's authorizer, which app/db sets
// to tell a statement that opens a transaction, and gives it back.
struct ReadRefusal {
    QByteArray afterDeleteFrom;
    QByteArray table;
    bool armed = false;

    void install();
    ~ReadRefusal();
};
