#pragma once

#include "app/shell/recordwindow.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace masterdata {

// The staff: department, staff code, name and post of each member, the departments with their staff in
// a tree, and a preset department and post for the next member added.
class StaffWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit StaffWindow(QWidget* parent = nullptr);

    // Builds the tree of departments and staff again from the tables.
    void tree_load();
    // Refills the post list with the posts in use, keeping its text.
    void combo_load();
    void nodeClicked(QTreeWidgetItem* item);

protected:
    void load() override;
    void prepareNew() override;
    bool accept() override;
    void afterConfirm() override;
    void afterCancel() override;
    void afterDelete() override;

private:
    QTreeWidget* m_tree;
    QLineEdit* m_presetDepartment;
    QComboBox* m_presetPost;
    // 0 department, 1 name, 2 post, 3 staff code.
    QLineEdit* m_text[4];
};

} // namespace masterdata
