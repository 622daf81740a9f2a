#pragma once

#include "masterdata/windows/orgwindow.h"

class QComboBox;
class QLineEdit;

namespace masterdata {

// The departments, which serve the whole system as its warehouses: code, name and parent in three boxes,
// the two levels in a tree whose nodes find their department, and a preset parent for the next add.
class DepartmentWindow : public OrgWindow {
    Q_OBJECT
public:
    explicit DepartmentWindow(QWidget* parent = nullptr);

    void nodeClicked(QTreeWidgetItem* item) override;

protected:
    void load() override;
    void prepareNew() override;
    bool acceptConfirm() override;
    void completeRecord() override;
    void modeChanged(bool changing) override;

private:
    // Builds the department tree again from the table.
    void tree_load() override;
    // Refills the preset-parent list with the top-level departments, keeping its text.
    void combo_load() override;

    QLineEdit* m_codeBox;
    QLineEdit* m_nameBox;
    QLineEdit* m_parentBox;
    QComboBox* m_preset;
};

} // namespace masterdata
