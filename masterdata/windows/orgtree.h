#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class DataControl;
}

namespace masterdata {

struct TreeNode;

// Shows a tree in the widget, everything in it before removed.
void showTree(QTreeWidget* widget, const TreeNode& root);
// The tag of a shown node.
QString nodeTag(const QTreeWidgetItem* item);

// Moves the records to the first row whose field equals the value (without regard to case, as a find
// compares), or past the last row when none does. Raises DbError when the move must write and cannot.
void findFirst(db::DataControl& records, const QString& field, const QString& value);

} // namespace masterdata
