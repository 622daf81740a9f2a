#include "masterdata/windows/orgtree.h"

#include "app/db/statements/datacontrol.h"
#include "app/db/statements/vbtext.h"
#include "masterdata/orgchart.h"

#include <QApplication>
#include <QHash>
#include <QStyle>
#include <QTreeWidget>

namespace masterdata {
namespace {

QIcon standardPicture(int number) {
    QStyle* style = QApplication::style();
    switch (number) {
    case 1:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    case 2:
        return style->standardIcon(QStyle::SP_DirIcon);
    case 3:
        return style->standardIcon(QStyle::SP_DirHomeIcon);
    default:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}

// The pictures are made once. Made again for every fill, each would be a new icon to Qt, and its pixmap
// cache would keep the greyed copies of every one (the tree is greyed while a record is added or edited)
// until it is full: about 10 MB more over a day's session.
QIcon picture(int number) {
    static QHash<int, QIcon>* pictures = [] {
        static QHash<int, QIcon> made;
        qAddPostRoutine([] { made.clear(); }); // no icon outlives the application
        return &made;
    }();
    const int known = number >= 1 && number <= 3 ? number : 0;
    auto found = pictures->constFind(known);
    if (found == pictures->cend())
        found = pictures->insert(known, standardPicture(known));
    return *found;
}

void addChildren(QTreeWidgetItem* parent, const QList<TreeNode>& children) {
    for (const TreeNode& node : children) {
        auto* item = new QTreeWidgetItem(parent, {node.label});
        item->setData(0, Qt::UserRole, node.tag);
        item->setIcon(0, picture(node.picture));
        addChildren(item, node.children);
    }
}

} // namespace

void showTree(QTreeWidget* widget, const TreeNode& root) {
    widget->clear();
    auto* item = new QTreeWidgetItem(widget, {root.label});
    item->setData(0, Qt::UserRole, root.tag);
    item->setIcon(0, picture(root.picture));
    addChildren(item, root.children);
}

QString nodeTag(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void findFirst(db::DataControl& records, const QString& field, const QString& value) {
    for (int row = 0; row < records.recordCount(); ++row) {
        if (db::vbText(records.valueAt(row, field)).compare(value, Qt::CaseInsensitive) == 0) {
            records.moveTo(row);
            return;
        }
    }
    records.moveTo(records.recordCount());
}

} // namespace masterdata
