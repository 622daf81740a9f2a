#pragma once

#include <QDateTime>
#include <QString>

namespace db {

class RestoreRecord;

// The name a restore begun at moment keeps the database under beside it before it replaces its data: the
// database's name before its suffix, "_恢复前_", the moment's date and time, and its suffix
// (data_link_恢复前_20240419_101500.mdb).
QString keptCopyName(const QDateTime& moment);
// Whether name is of that form, for any moment, numbered as a restore numbers it when the name is taken
// (…_2.mdb) or not: a start after a kill removes an empty file of no other name.
bool isKeptCopyName(const QString& name);

// Keeps the open database as it is now under the first free name beside wanted (wanted, then <name>_2,
// <name>_3 …), written first under the draft name record gives, and returns the name. Every name it makes
// it records first, for a start after a kill to remove what is the restore's (removeRestoreLeftovers).
QString keepDatabase(const QString& wanted, RestoreRecord& record);

} // namespace db
