#include "app/db/statements/tablenames.h"

#include "app/db/file/systemschema.h"

namespace db::tables {

QStringList all() {
    // Read once: the schema is built into the program.
    static const QStringList tables = [] {
        QStringList names = suppliedTableNames();
        for (const QString& own : ownTables())
            names.removeAll(own);
        return names;
    }();
    return tables;
}

} // namespace db::tables
