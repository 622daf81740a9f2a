#pragma once

#include <QDateTime>
#include <QString>

namespace admin {

// The backup and the restore of the 备份/恢复 window, without the window: what they write and what a
// restored file must pass.

// Writes a copy of the database at target (db::snapshotTo); a name no copy may take raises
// db::RefusedCopyTarget, a failed write db::DbError.
void backUpTo(const QString& target);

// Replaces the data of the database with those of source (db::restoreDatabase), keeping the database as it
// was beside it under a name of the moment now (data_link_恢复前_<date>_<time>.mdb). Beyond a database of
// this system, the file must be one this system could have written, which somebody can log in to and
// manage: its operators (checkRestoredOperators) and its stock totals (documents::checkStockTotals). A
// file refused raises db::NotStockroomFile with the reason, any other failure db::DbError.
void restoreFrom(const QString& source, const QDateTime& now);

} // namespace admin
