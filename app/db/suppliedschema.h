#pragma once

#include <QString>

namespace db {

// The CREATE statement of a table of the supplied schema, the script the build writes every new
// database from (built into the program); raises DbError when the schema has no such table.
QString suppliedTableDefinition(const QString& table);

} // namespace db
