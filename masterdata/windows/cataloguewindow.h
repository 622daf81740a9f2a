#pragma once

#include "app/shell/recordwindow.h"
#include "masterdata/catalogueentry.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace grid {
class BoundGrid;
class FieldBinding;
} // namespace grid

namespace masterdata {

struct CatalogueKind;

// A catalogue window, product or raw material: the items in a searchable list, the item shown in its
// code, class, name and remark boxes, its stock items in the lines grid with value lists for material
// and unit, the copy of an item into a new one, and the catalogue print. The rules of the catalogue are
// its CatalogueEntry's; the window shows the entry's data and what each action left once it has
// returned.
class CatalogueWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit CatalogueWindow(const CatalogueKind& kind, QWidget* parent = nullptr);

    const CatalogueKind& kind() const { return m_kind; }
    // Copies the item shown into a new item, to be confirmed or cancelled; on an empty list it adds one.
    void copyItem();
    void print();

protected:
    void load() override;
    void addRecord() override;
    bool editRecord() override;
    void endTyping(bool keep) override;
    void confirmRecord() override;
    void afterConfirm() override;
    void cancelRecord() override;
    void afterCancel() override;
    void deleteRecord() override;
    void currentMoved() override;
    void modeChanged(bool changing) override;

private:
    CatalogueWindow(const CatalogueKind& kind, CatalogueEntry* entry, QWidget* parent);

    void buildScreen();
    void search(const QString& text);
    // Refills the class list, keeping the text shown.
    void combo_load();
    // Re-reads the materials in use into the material value list.
    void base_com_load();

    const CatalogueKind& m_kind;
    CatalogueEntry* m_entry;

    grid::BoundGrid* m_list;
    grid::BoundGrid* m_linesGrid;
    QLineEdit* m_search;
    QLineEdit* m_codeBox;
    QLineEdit* m_nameBox;
    QLineEdit* m_remarkBox;
    QComboBox* m_classBox;
    grid::FieldBinding* m_classBinding = nullptr;
    bool m_classOpenInBrowse = true;
    QPushButton* m_copy;
    QPushButton* m_print;
    // What the add under way is copied from, during a copy.
    std::optional<CatalogueEntry::ItemCopy> m_copyFrom;
};

} // namespace masterdata
