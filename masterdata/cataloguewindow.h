#pragma once

#include "app/shell/recordwindow.h"

#include <QList>
#include <QVariantList>

class QComboBox;
class QLineEdit;

namespace grid {
class BoundGrid;
}

namespace masterdata {

struct CatalogueKind;

// A catalogue window, product or raw material: the items in a searchable list, the item shown in its
// code, class, name and remark boxes, its stock items in the lines grid with value lists for material
// and unit, the copy of an item into a new one, and the catalogue print. Every line written during entry
// carries its item's code, class and name; a copy's lines are written only with the new item.
class CatalogueWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit CatalogueWindow(const CatalogueKind& kind, QWidget* parent = nullptr);

    const CatalogueKind& kind() const { return m_kind; }
    // Refills the class list, keeping the text shown.
    void combo_load();
    // Re-reads the materials in use into the material value list.
    void base_com_load();
    // Copies the item shown into a new item, to be confirmed or cancelled.
    void copyItem();
    void print();

protected:
    void load() override;
    void prepareNew() override;
    void endTyping(bool keep) override;
    void write() override;
    void afterConfirm() override;
    void discard() override;
    void afterCancel() override;
    void removeCurrent() override;
    void afterDelete() override;
    void entryChanged(bool entry) override;

private:
    void buildScreen();
    void search(const QString& text);
    void listLines();
    QString code() const;
    void stamp(int row, bool onlyMissing);

    const CatalogueKind& m_kind;
    db::DataControl* m_lines;
    // The lines of the item copied, held until the new item is confirmed.
    QList<QVariantList> m_copiedLines;
    bool m_confirmedAdd = false;

    grid::BoundGrid* m_list;
    grid::BoundGrid* m_linesGrid;
    QLineEdit* m_search;
    QLineEdit* m_text[3];
    QComboBox* m_class;
    QPushButton* m_copy;
    QPushButton* m_print;
};

} // namespace masterdata
