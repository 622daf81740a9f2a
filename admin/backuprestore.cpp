#include "admin/backuprestore.h"

#include "admin/operators.h"
#include "app/db/copies/backup.h"
#include "app/db/copies/restore.h"
#include "documents/stocktotalscheck.h"

namespace admin {
namespace {

// What a file must be, beyond a database of this system, for its data to replace those in use.
void checkRestoredFile(db::Connection file) {
    checkRestoredOperators(file);
    documents::checkStockTotals(file);
}

} // namespace

void backUpTo(const QString& target) {
    db::snapshotTo(target);
}

void restoreFrom(const QString& source, const QDateTime& now) {
    // A second restore within the same second keeps its copy under a further name.
    db::restoreDatabase(source, now, checkRestoredFile);
}

} // namespace admin
