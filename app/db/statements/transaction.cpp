#include "app/db/statements/transaction.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"

#include <utility>

namespace db {
namespace {

int g_depth = 0;
std::function<void()> g_afterOutermost;

// The outermost transaction has committed or rolled back: what waited for it runs.
void outermostClosed() {
    if (const std::function<void()> task = std::exchange(g_afterOutermost, {}))
        task();
}

} // namespace

bool inTransaction() {
    return g_depth > 0;
}

void afterOutermostTransaction(std::function<void()> task) {
    g_afterOutermost = std::move(task);
}

Transaction::Transaction() : m_name(QStringLiteral("action_%1").arg(g_depth)) {
    exec(QStringLiteral("SAVEPOINT ") + m_name);
    ++g_depth;
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    --g_depth;
    try {
        // The outermost goes whole: a commit that another program's lock held off leaves the transaction
        // open, and a RELEASE after ROLLBACK TO would wait on that lock again and fail alike, leaving
        // every later action inside it, never written to the file.
        if (g_depth == 0)
            exec(QStringLiteral("ROLLBACK"));
        else {
            exec(QStringLiteral("ROLLBACK TO ") + m_name);
            exec(QStringLiteral("RELEASE ") + m_name);
        }
    } catch (...) {
        // The connection is gone; there is nothing left to undo on it.
    }
    if (g_depth == 0)
        outermostClosed();
}

void Transaction::commit() {
    exec(QStringLiteral("RELEASE ") + m_name);
    m_open = false;
    if (--g_depth == 0)
        outermostClosed();
}

void restoreOnFailure(const QList<DataControl*>& controls, const std::function<void()>& action) {
    QList<DataControl::Checkpoint> before;
    for (const DataControl* control : controls)
        before << control->checkpoint();
    try {
        action();
    } catch (...) {
        for (int i = 0; i < controls.size(); ++i)
            controls.at(i)->restore(before.at(i));
        throw;
    }
}

void writeWhole(const QList<DataControl*>& controls, const std::function<void()>& action) {
    restoreOnFailure(controls, [&] {
        Transaction transaction;
        action();
        transaction.commit();
    });
}

} // namespace db
