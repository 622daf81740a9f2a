#pragma once

#include "app/shell/recordwindow.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace masterdata {

// The departments, which serve the whole system as its warehouses: code, name and parent in three boxes,
// the two levels in a tree whose nodes find their department, and a preset parent for the next add.
class DepartmentWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit DepartmentWindow(QWidget* parent = nullptr);

    // Builds the department tree again from the table.
    void tree_load();
    // Refills the preset-parent list with the top-level departments, keeping its text.
    void combo_load();
    // What a click on a node does.
    void nodeClicked(QTreeWidgetItem* item);

protected:
    void load() override;
    void prepareNew() override;
    bool accept() override;
    void write() override;
    void afterConfirm() override;
    void afterCancel() override;
    void afterDelete() override;
    void entryChanged(bool entry) override;

private:
    QTreeWidget* m_tree;
    QComboBox* m_preset;
    QLineEdit* m_text[3];
};

} // namespace masterdata
