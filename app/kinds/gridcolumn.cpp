/*
 * Looks up a grid column by its field name, ignoring case; the first match wins.
 */
#include "app/kinds/gridcolumn.h"

namespace kinds {

int columnOf(const QList<GridColumn>& columns, const QString& field) {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace kinds
