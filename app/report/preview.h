#pragma once

#include <QString>

class QWidget;

namespace db {
class RecordSet;
}

namespace report {

class Layout;

// Lays the rows out through the layout and shows the pages in the modal preview, under the layout's
// preview caption.
void previewRows(QWidget* parent, const Layout& layout, const db::RecordSet& rows);

// A print of the one record whose key a box shows is refused, with a stop message, while the box is
// empty once trimmed: there is nothing to print. True when refused.
bool refusedWithoutRecord(QWidget* parent, const QString& keyBoxText);

} // namespace report
