#pragma once

#include "app/shell/entrywindow.h"
#include "documents/documentkind.h"
#include "posting/stockposting.h"

#include <QSet>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class DataControl;
class RecordSet;
} // namespace db
namespace grid {
class BoundGrid;
class RecordSetModel;
} // namespace grid

namespace documents {

// A receipt or issue document window: the documents of one day in a list, the current document's
// header in six boxes and its lines in a grid, a browse and an entry state. Every action that writes
// runs in one transaction: it takes effect whole or not at all, and a failure leaves the window as it
// was before the press, with the database's description shown.
class DocumentWindow : public shell::EntryWindow {
    Q_OBJECT
public:
    explicit DocumentWindow(const DocumentKind& kind, QWidget* parent = nullptr);

    const DocumentKind& kind() const { return m_kind; }
    bool isEditing() const override;
    // Ends an edit in progress as "取消" does, so no document stays taken out of the stock totals.
    bool abandonEdit() override;

    // Refills the warehouse and storekeeper lists, keeping the texts shown.
    void combo_load();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void buildPicker();
    QWidget* buildGoodsTypeStrip();
    void bindHeader();
    void load();
    void listDay(const QDate& day);
    void listLines();
    void setEntryState(bool entry);
    // The number box's text as the document stores it: trimmed.
    QString number() const;
    // A stored document is current in the list: what 编辑 and 删除 act on.
    bool listedDocument() const;
    db::RecordSet linesOf(const QString& number) const;
    // Puts the stored lines of a number into the stock totals, or takes them out; an empty number has
    // no document and moves nothing.
    enum class StockMove { Post, Unpost };
    void moveStock(StockMove move, const QString& number);
    // Runs a writing action and the re-listing of the lines that follows it in one transaction; on
    // failure shows why and puts the window back as it was before the press. Returns whether it took
    // effect.
    bool writeWhole(const std::function<void()>& action);

    void addDocument();
    void editDocument();
    void confirm();
    void cancel();
    void deleteDocument();
    // Next or previous document; at either end the beep, and the end document stays current.
    void step(bool forward);
    void jump(bool toLast);
    void chooseWarehouse(int index);
    void checkDuplicateNumber();

    void typing(int column, const QString& text);
    // Lists the catalogue lines of the chosen catalogue whose name (and size, when not null) contain
    // the texts, and shows the picker.
    void searchPicker(const QString& name, const QString& size);
    void pick(int row);
    void stampLine(int row, bool onlyMissing);
    QString lineText(const QString& field) const;
    int lineColumn(const QString& field) const;

    const DocumentKind& m_kind;
    posting::StockPosting m_posting;
    bool m_isAdding = false;
    bool m_inAction = false; // a writing action runs: it re-lists the lines itself
    QSet<qint64> m_newLines; // lines stored for the new document being entered

    db::DataControl* m_header;
    db::DataControl* m_lines;
    grid::RecordSetModel* m_pickerModel;
    int m_pickerGoodsType = -1; // goods type of the catalogue the picker's rows were read from
    QString m_searchName;
    QString m_searchSize;

    QDateEdit* m_day;
    grid::BoundGrid* m_list;
    grid::BoundGrid* m_linesGrid;
    QTableView* m_picker;
    QWidget* m_pickerArea;               // the picker's place, held during entry
    QButtonGroup* m_goodsType = nullptr; // the goods-type options, where the window has them
    QLineEdit* m_text[3];
    QComboBox* m_combo[3];
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_return;
    QPushButton* m_print;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
};

} // namespace documents
