#pragma once

#include <QString>

namespace tools {

// Creates the database file at target from the schema script. Returns false with a reason when the
// file already exists (it is never overwritten) or the script fails; a failed run leaves no file.
bool createDatabase(const QString& schemaPath, const QString& target, QString* error);

} // namespace tools
