#pragma once

#include "app/shell/recordwindow.h"

class QLayout;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace masterdata {

// What the department and staff windows share: the tree of departments beside numbered boxes, and a
// preset list for the next add; after every change the records, the tree and the list are read again.
class OrgWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    // What a click on a node does.
    virtual void nodeClicked(QTreeWidgetItem* item) = 0;

protected:
    // Makes the tree TreeView1.
    OrgWindow(const QString& name, const QString& caption, const shell::RecordDesign& design,
              QWidget* parent);

    // Makes the input box Text_<index>. The box of index 0 takes the focus after a confirm or cancel.
    QLineEdit* makeBox(int index);
    // The tree on the left; on the right the preset frame, the boxes, a note where there is one, and the
    // buttons at the foot.
    void arrange(QWidget* presetFrame, QLayout* boxes, QWidget* note = nullptr);

    void afterConfirm() override;
    void afterCancel() override;
    // The last record shows.
    void afterDelete() override;

    QTreeWidget* m_tree;

private:
    // Builds the tree again from the tables.
    virtual void tree_load() = 0;
    // Refills the preset list from the tables, keeping its text.
    virtual void combo_load() = 0;

    QLineEdit* m_firstBox = nullptr;
};

} // namespace masterdata
