#pragma once

#include "app/db/statements/connection.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {

class OwnedConnection;

// What the layers above require of a database before its data replace those in use (its operators):
// given a connection to the file, raises NotStockroomFile with the reason to refuse it.
using FileCheck = std::function<void(Connection file)>;

// The tables of the supplied schema (db::tables::all()) that a database lacks, given the lower-case names
// of the tables it holds: none for a database of this system.
QStringList systemTablesMissing(const QSet<QString>& tablesHeld);
// True when connection has open a database of this system: one that holds every table of the supplied
// schema.
bool isSystemDatabase(Connection connection);
// The program's tables of its own (db::tables::ownTables()) that the database connection has open lacks;
// none for a file that lacks the supplied tables, which is no database of this system and is left as it is.
QStringList ownTablesMissing(Connection connection);

// The CREATE statement of a table of the supplied schema; raises DbError when the schema has no such
// table.
QString suppliedTableDefinition(const QString& table);
// The tables of the supplied schema, in its order.
QStringList suppliedTableNames();

// Raises NotStockroomFile, naming its reason, unless file holds a database this system can work on: it
// passes the integrity check; holds every table of the supplied schema (a table the schema gained later may
// be missing), each defined as the schema defines it, and no trigger, view, table or index of its own (an
// index of the schema may be missing: a database made before it works without it); holds no blob in a text
// column (the program looks rows up by text, and a blob equals no text), no text that is not UTF-8 and no
// NUL (case-blind comparison stops at one); and passes check.
void checkSystemDatabase(const OwnedConnection& file, const FileCheck& check);

} // namespace db
