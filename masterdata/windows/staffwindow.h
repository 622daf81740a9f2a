#pragma once

#include "masterdata/windows/orgwindow.h"

class QComboBox;
class QLineEdit;

namespace masterdata {

// The staff: department, staff code, name and post of each member, the departments with their staff in
// a tree, and a preset department and post for the next member added.
class StaffWindow : public OrgWindow {
    Q_OBJECT
public:
    explicit StaffWindow(QWidget* parent = nullptr);

    void nodeClicked(QTreeWidgetItem* item) override;

protected:
    void load() override;
    void prepareNew() override;
    bool acceptConfirm() override;
    // The post list is refilled from an empty text.
    void afterDelete() override;

private:
    // Builds the tree of departments and staff again from the tables.
    void tree_load() override;
    // Refills the post list with the posts in use, keeping its text.
    void combo_load() override;

    QLineEdit* m_departmentBox;
    QLineEdit* m_nameBox;
    QLineEdit* m_postBox;
    QLineEdit* m_staffCodeBox;
    QLineEdit* m_presetDepartment;
    QComboBox* m_presetPost;
};

} // namespace masterdata
