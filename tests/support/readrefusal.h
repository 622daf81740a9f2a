#pragma once

#include <QByteArray>

// Refuses every read of a table once a row of another table has been deleted: a failure that strikes
// after an action's writes, while it lists again.
struct ReadRefusal {
    QByteArray afterDeleteFrom;
    QByteArray table;
    bool armed = false;

    void install();
    ~ReadRefusal();
};
