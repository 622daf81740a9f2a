#pragma once

#include "masterdata/orgwindow.h"

class QComboBox;
class QLineEdit;

namespace masterdata {

// The staff: department, staff code, name and post of each member, the departments with their staff in
// a tree, and a preset department and post for the next member added. Its boxes: 0 department, 1 name,
// 2 post, 3 staff code.
class StaffWindow : public OrgWindow {
    Q_OBJECT
public:
    explicit StaffWindow(QWidget* parent = nullptr);

    // Builds the tree of departments and staff again from the tables.
    void tree_load() override;
    // Refills the post list with the posts in use, keeping its text.
    void combo_load() override;
    void nodeClicked(QTreeWidgetItem* item) override;

protected:
    void load() override;
    void prepareNew() override;
    bool accept() override;
    // The post list is refilled from an empty text.
    void afterDelete() override;

private:
    QLineEdit* m_presetDepartment;
    QComboBox* m_presetPost;
};

} // namespace masterdata
