#pragma once

#include <QString>
#include <QVariantList>

class QWidget;

namespace db {
class RecordSet;
}

namespace report {

class Layout;

// Lays the rows out through the layout and shows the pages in the modal preview, under the layout's
// preview caption.
void previewRows(QWidget* parent, const Layout& layout, const db::RecordSet& rows);
// The same over the rows of a query run with bound values. Raises db::DbError when the query fails.
void previewQuery(QWidget* parent, const Layout& layout, const QString& sql, const QVariantList& params);

// A print of the one record whose key a box shows is refused, with a stop message, while the box is
// empty once trimmed: there is nothing to print. True when refused.
bool refusedWithoutRecord(QWidget* parent, const QString& keyBoxText);

} // namespace report
