#pragma once

#include "app/grid/boundgrid.h"
#include "app/shell/recordwindow.h"
#include "documents/documentkind.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableView;

namespace grid {
class RecordSetModel;
} // namespace grid

namespace documents {

class DocumentEntry;

// A receipt or issue document window: the documents of one day in a list, the current document's
// header in six boxes and its lines in a grid, a browse and a change mode, and under the lines the
// catalogue picker that fills a line. The rules of the document are its DocumentEntry's; the window shows the
// entry's data and what each action left once it has returned. A failure of an action is shown with the
// database's description and leaves the window as it was before the press.
class DocumentWindow : public shell::RecordWindow {
    Q_OBJECT
public:
    explicit DocumentWindow(const DocumentKind& kind, QWidget* parent = nullptr);

    const DocumentKind& kind() const { return m_kind; }

protected:
    void load() override;
    void addRecord() override;
    bool editRecord() override;
    void endTyping(bool keep) override;
    void resumeTyping() override;
    bool acceptConfirm() override;
    void confirmRecord() override;
    void afterConfirm() override;
    void cancelRecord() override;
    void afterCancel() override;
    bool acceptDelete() override;
    void deleteRecord() override;
    void afterDelete() override;
    void currentMoved() override;
    void modeChanged(bool changing) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DocumentWindow(const DocumentKind& kind, DocumentEntry* entry, QWidget* parent);

    void buildScreen();
    QWidget* buildHeaderBoxes();
    void buildPicker(QGridLayout* headerBoxes);
    QWidget* buildGoodsTypeStrip();
    void bindHeader();
    // Refills the warehouse and storekeeper lists, keeping the texts shown.
    void combo_load();
    // The number box shows the current document's number; showing it is no retyping.
    void showNumber();
    void numberTyped(const QString& text);
    void checkDuplicateNumber();
    void chooseWarehouse(int index);

    void typing(int column, const QString& text);
    // Lists the catalogue lines of the chosen catalogue whose name (and size, when not null) contain
    // the texts, and shows the picker.
    void searchPicker(const QString& name, const QString& size);
    // The goods type whose option is selected; null where the window has no options.
    const GoodsType* chosenGoodsType() const;
    void pick(int row);
    QString lineText(const QString& field) const;
    int lineColumn(const QString& field) const;

    const DocumentKind& m_kind;
    DocumentEntry* m_entry;
    grid::RecordSetModel* m_pickerModel;
    grid::BoundGrid::TypedCell m_typed; // what was being typed in a line when cancel was pressed

    QDateEdit* m_day;
    grid::BoundGrid* m_list;
    grid::BoundGrid* m_linesGrid;
    QTableView* m_picker;
    QButtonGroup* m_goodsType = nullptr; // the goods-type options, where the window has them
    QLineEdit* m_numberBox;
    QLineEdit* m_dateBox;
    QLineEdit* m_remarkBox;
    QComboBox* m_typeBox;
    QComboBox* m_warehouseBox;
    QComboBox* m_storekeeperBox;
    QPushButton* m_print;
    bool m_keyTyping = false; // the number box's text changes under a key typed into it
};

} // namespace documents
