/*
 * Checks that each of the eight document windows behaves as its rows of the window table say:
 * captions, number proposals, default types and warehouses, line and picker columns, goods-type
 * options, stock totals and print-outs. Most slots are data-driven: a _data function adds rows of
 * one of the small structs, and the slot fetches its row, opens the named window in the fixture,
 * and drives its buttons and cells. It then reads the stored rows back with db::query. The helpers
 * turn a grid into its captions or bound fields, so a whole layout compares as one string list.
 */
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"
#include "app/grid/boundgrid.h"
#include "app/grid/recordsetmodel.h"
#include "app/report/pageset.h"
#include "app/shell/mainwindow.h"
#include "app/shell/windowregistry.h"
#include "documents/documentkind.h"
#include "documents/windows/documentwindow.h"
#include "documents/windows/documentwindows.h"
#include "posting/stockclass.h"
#include "tests/documents/documentfixture.h"
#include "tests/support/offscreenwarnings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <ranges>

namespace {

// The captions of a grid's columns in the order shown, a hidden one marked with a leading "~".
QStringList captions(const QTableView* view) {
    QStringList list;
    const QHeaderView* header = view->horizontalHeader();
    // The loop walks visual positions and maps each to its logical section, so a moved column is
    // listed where it is shown. The hidden test and the header text both use the logical section.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        const QString caption = view->model()->headerData(section, Qt::Horizontal).toString();
        list << (view->isColumnHidden(section) ? u'~' + caption : caption);
    }
    return list;
}

// The bound field of each column, in the order the grid's column list holds them, for comparison
// with KindRow::lineFields.
QStringList fields(const grid::BoundGrid* grid) {
    QStringList list;
    for (const kinds::GridColumn& column : grid->columns())
        list << column.field;
    return list;
}

// Splits at every single space, so two spaces in a row would give an empty entry. The data strings
// therefore keep exactly one space between words.
QStringList words(const char* text) {
    return QString::fromUtf8(text).split(u' ');
}

// The stored value of a column in the only line of a lines table.
QString storedLine(const QString& table, const QString& column) {
    // Table and column are pasted into the statement text as they stand, not bound as values.
    // ORDER BY id makes the first row the one text() reads.
    return db::query(QStringLiteral("SELECT %1 AS v FROM %2 ORDER BY id").arg(column, table)).text("v");
}

// What a window of the window table shows, and the first document it stores.
struct KindRow {
    // Compared with the window title.
    QString caption = {};
    // Expected in the number box after Cmdadd, and in the number column of headerTable after
    // CmdOK.
    QString number = {};         // the first proposal of 19 April 2004
    // Compared with isEnabled and with the negation of isReadOnly, both before and after the
    // document is stored.
    bool numberTypeable = false; // else disabled for good
    QString type = {};           // the default type
    QStringList typeList = {};   // the types offered
    QString warehouse = {};      // the default warehouse
    // After CmdOK this table must hold exactly one record.
    QString headerTable = {};
    // Also decides which number column windowTableRows reads: rkdh when listed, otherwise ckdh.
    QStringList lineFields = {};
    // Only the first lineCaptions.size() visual columns are compared; every column past them must
    // be hidden.
    QStringList lineCaptions = {};   // hidden ones marked with a leading "~"
    QStringList pickerCaptions = {}; // hidden ones marked with a leading "~"
};

// The items the picker lists for "a" in a window, under a goods type where it has them.
struct PickerCase {
    QString window = {};
    QString option = {}; // the goods type chosen; empty: none
    // Sorted before comparing, so the picker's row order does not matter.
    QStringList names = {};
    // Left empty when the picker has no 颜色 column. A column that is present but blank instead
    // gives one empty string per row.
    QStringList colours = {}; // as the picker shows them
};

// A defective-goods line whose picker was filled under one goods type and picked under another.
struct GoodsTypeCase {
    QString window = {};
    // The goods type chosen before Cmdadd, while the picker is filled.
    QString filledUnder = {};
    QString option = {}; // chosen when the item is picked
    QString name = {};   // typed into the line
    QString code = {};   // what the line and the totals take
    QString goodsType = {};
    QString colour = {};
    // The expected sl of the single ck_ccp_hzk row: 4 for a receipt window, -4 for an issue
    // window.
    double total = 0;
};

// A receipt and an issue of one item in one stock class.
struct StockPair {
    QString receipt = {};
    QString issue = {};
    // Chosen in both the receipt window and the issue window.
    QString option = {}; // the goods type; empty: none
    QString name = {};
    // Read through DocumentFixture::stock and DocumentFixture::count.
    QString totals = {}; // the stock-totals table
};

// A window's print-out: the preview's caption, the title, the name column's heading and a name printed.
struct PrintCase {
    QString window = {};
    // Must be the only caption the prompter records for a preview.
    QString caption = {};
    // The texts of L_BT on the first page.
    QString title = {};
    // The texts of L_CpMc on the first page.
    QString heading = {};
    // The texts of Field25 on the first page.
    QString name = {};
};

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the structs in a QVariant.
Q_DECLARE_METATYPE(KindRow)
Q_DECLARE_METATYPE(PickerCase)
Q_DECLARE_METATYPE(GoodsTypeCase)
Q_DECLARE_METATYPE(StockPair)
Q_DECLARE_METATYPE(PrintCase)

// The eight document windows differ only in their rows of the window table.
class TestDocumentKinds : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    // QtTest calls init before each test function and each data row, so every case gets a fresh
    // fixture.
    void init() { m_f = new DocumentFixture; }
    // Called after each test function or data row, it deletes the fixture init created.
    void cleanup() { delete m_f; }

    void everyToolOpensItsWindow();
    void schemaHoldsTheTablesOfTheKinds();
    void windowTableRows_data();
    void windowTableRows();
    void headerBoxesKeepTypedText_data();
    void headerBoxesKeepTypedText();
    void listsStandAtTheShownEntry();
    void pickerSearchesTheWindowsCatalogue_data();
    void pickerSearchesTheWindowsCatalogue();
    void defaultTypeOutsideTheListIsStoredAsTyped();
    void goodsTypeStrip();
    void goodsTypes_data();
    void goodsTypes();
    void typedNumberIsCheckedForDuplicates_data();
    void typedNumberIsCheckedForDuplicates();
    void takenProposalInADisabledNumberBox_data();
    void takenProposalInADisabledNumberBox();
    void upAndDownPassOverADisabledNumberBox();
    void clickOnAnEmptyPickerDoesNothing();
    void receiptThenIssueLeavesTheTotal_data();
    void receiptThenIssueLeavesTheTotal();
    void printsThroughItsLayout_data();
    void printsThroughItsLayout();

private:
    // Clicks the goods-type radio button with the given object name; an empty name chooses
    // nothing.
    void chooseGoodsType(const QString& option);
    DocumentFixture* m_f = nullptr;
};

void TestDocumentKinds::chooseGoodsType(const QString& option) {
    // An empty option stands for windows without the goods-type strip, so nothing is clicked.
    if (option.isEmpty())
        return;
    auto* button = m_f->window()->findChild<QRadioButton*>(option);
    // Fails the running test when the window has no radio button of that object name.
    QVERIFY(button);
    button->click();
}

// Each tool click must show a DocumentWindow registered under the paired name, and that window's
// kind must carry the same windowName.
void TestDocumentKinds::everyToolOpensItsWindow() {
    shell::WindowRegistry registry;
    documents::registerDocumentWindows(registry);
    shell::MainWindow main(registry);
    // Window names are kept exactly as registered, mixed case included, because the name compare
    // is case-sensitive.
    const QList<std::pair<const char*, const char*>> tools{
        {"Tool44", "CK_cprk_Djb"},  {"Tool45", "CK_CpCk_DjB"}, {"Tool46", "Ck_BcPRk_DjB"},
        {"Tool47", "CK_BCpCk_DjB"}, {"Tool48", "CK_YlRk_DjB"}, {"Tool60", "CK_YLcK_dJB"},
        {"Tool61", "Ck_CcPrK_DjB"}, {"Tool62", "Ck_CcPcK_DjB"}};
    for (const auto& [tool, name] : tools) {
        main.toolClick(tool);
        auto* window = qobject_cast<documents::DocumentWindow*>(registry.window(name));
        QVERIFY2(window, name);
        QCOMPARE(window->kind().windowName, QString::fromLatin1(name));
        QVERIFY(window->isVisible());
        // Closed before the next tool is clicked, so each visibility check sees only its own
        // window.
        window->close();
    }
}

// The tables of the supplied schema, the program's own aside, are the shared ones, each document kind's
// header and lines and the stock totals of its class: a kind whose tables the schema lacks, or a table
// of documents no kind reads, fails.
void TestDocumentKinds::schemaHoldsTheTablesOfTheKinds() {
    namespace tables = db::tables;
    // The tables shared by every kind, taken from db::tables.
    QStringList expected{tables::settings,       tables::operators,    tables::company,
                         tables::departments,    tables::staff,        tables::units,
                         tables::productHeaders, tables::productLines, tables::materialHeaders,
                         tables::materialLines};
    // Each kind adds its header table, its lines table and the totals table of its stock class.
    for (const documents::DocumentKind& kind : documents::documentKinds())
        expected << kind.headerTable << kind.linesTable << posting::stockClass(kind.stockClass).totalsTable;
    // A receipt kind and its issue kind share one totals table (the defective pair both post to
    // ck_ccp_hzk), so duplicates are dropped before comparing.
    expected.removeDuplicates();
    // Both lists are sorted, so only membership is compared, not order.
    expected.sort();
    QStringList all = tables::all();
    all.sort();
    QCOMPARE(all, expected);
}

void TestDocumentKinds::windowTableRows_data() {
    QTest::addColumn<KindRow>("kind");
    // The twelve line fields of the coloured kinds, with %1 standing in for the number column.
    const QStringList colourLines = words("cpbh cpmc gg caizh yanse dw sl %1 cplb ckmc kcsx kcxx");
    // Joins, fills %1 and splits again. For example, lines("rkdh") gives cpbh cpmc gg caizh yanse
    // dw sl rkdh cplb ckmc kcsx kcxx.
    const auto lines = [&](const char* number) { return colourLines.join(u' ').arg(number).split(u' '); };
    // The row tag must be the window name: windowTableRows opens the window through
    // QTest::currentDataTag.
    QTest::newRow("CK_cprk_Djb") << KindRow{
        .caption = "产品入库登记",
        .number = "R0404190001",
        .numberTypeable = true,
        .type = "生产入库",
        .typeList = words("生产入库 退货入库"),
        .warehouse = "成品仓库",
        .headerTable = "ck_cprk_h",
        .lineFields = lines("rkdh"),
        .lineCaptions = words("产品编号 产品名称 规格尺寸 材质 颜色 单位 数量 入库单号 产品类别 "
                              "仓库名称 库存上限 库存下限"),
        .pickerCaptions = words("产品名称 规格尺寸 材质 颜色 单位 库存上限 库存下限 产品类别 产品编号"),
    };
    QTest::newRow("CK_CpCk_DjB") << KindRow{
        .caption = "产品出库单",
        .number = "C0404190001",
        .numberTypeable = true,
        .type = "销售出库",
        .typeList = words("销售出库 领料出库"),
        .warehouse = "成品仓库",
        .headerTable = "ck_cpck_h",
        .lineFields = lines("ckdh"),
        .lineCaptions = words("产品编号 产品名称 规格尺寸 材质 颜色 单位 数量 出库单号 产品类别 "
                              "仓库名称 库存上限 库存下限"),
        .pickerCaptions = words("产品名称 规格尺寸 材质 颜色 单位 库存上限 库存下限 产品类别 产品编号"),
    };
    // The semi-finished kinds have no yanse field, so their fields are written out instead of
    // built by lines.
    QTest::newRow("Ck_BcPRk_DjB") << KindRow{
        .caption = "半成品入库登记表",
        .number = "B0404190001",
        .numberTypeable = true,
        .type = "生产入库",
        .typeList = words("生产入库 车间退料"),
        .warehouse = "半成品库",
        .headerTable = "ck_bcprk_h",
        .lineFields = words("cpbh cpmc gg caizh dw sl rkdh cplb ckmc kcsx kcxx"),
        .lineCaptions = words("产品编号 产品名称 规格尺寸 材质 单位 数量 入库单号 产品类别 仓库名称 "
                              "库存上限 库存下限"),
        .pickerCaptions = words("半成品名称 规格尺寸 材质 单位 库存上限 库存下限 产品类别 产品编号"),
    };
    // From here on the number box is disabled, and the code, number, class, warehouse and
    // stock-limit columns are hidden.
    QTest::newRow("CK_BCpCk_DjB") << KindRow{
        .caption = "半成品出库登记表",
        .number = "D0404190001",
        .numberTypeable = false,
        .type = "生产出库",
        .typeList = words("生产出库 销售出库"),
        .warehouse = "半成品库",
        .headerTable = "ck_bcpck_h",
        .lineFields = words("cpbh cpmc gg caizh dw sl ckdh cplb ckmc kcsx kcxx"),
        .lineCaptions = words("~产品编号 产品名称 规格尺寸 材质 单位 数量 ~出库单号 ~产品类别 "
                              "~仓库名称 ~库存上限 ~库存下限"),
        .pickerCaptions = words("产品名称 规格尺寸 材质 单位 库存上限 库存下限 ~产品类别 ~产品编号"),
    };
    QTest::newRow("CK_YlRk_DjB") << KindRow{
        .caption = "物品原材料入库登记",
        .number = "L0404190001",
        .numberTypeable = false,
        .type = "进料入库",
        .typeList = words("进料入库 车间退料"),
        .warehouse = "原料仓库",
        .headerTable = "ck_ylrk_h",
        .lineFields = lines("rkdh"),
        .lineCaptions = words("~物料编号 物料名称 规格尺寸 材质 颜色 单位 数量 ~入库单号 ~物料类别 "
                              "~仓库名称 ~库存上限 ~库存下限"),
        .pickerCaptions = words("物料名称 规格尺寸 材质 颜色 单位 库存上限 库存下限 ~物料类别 ~物料编号"),
    };
    QTest::newRow("CK_YLcK_dJB") << KindRow{
        .caption = "物品原料出库登记表",
        .number = "M0404190001",
        .numberTypeable = false,
        .type = "车间领料",
        .typeList = words("车间领料 其它出库"),
        .warehouse = "原料仓库",
        .headerTable = "ck_ylck_h",
        .lineFields = lines("ckdh"),
        .lineCaptions = words("~物料编号 物料名称 规格尺寸 材质 颜色 单位 数量 ~出库单号 ~物料类别 "
                              "~仓库名称 ~库存上限 ~库存下限"),
        .pickerCaptions = words("物料名称 规格尺寸 材质 颜色 单位 库存上限 库存下限 ~产品类别 ~物料编号"),
    };
    // The default type 车间返库 is not among the offered types;
    // defaultTypeOutsideTheListIsStoredAsTyped checks how it is stored.
    QTest::newRow("Ck_CcPrK_DjB") << KindRow{
        .caption = "残次品入库登记表",
        .number = "Y0404190001",
        .numberTypeable = false,
        .type = "车间返库",
        .typeList = words("生产入库 退货入库"),
        .warehouse = "残次品库",
        .headerTable = "ck_ccprk_h",
        .lineFields = lines("rkdh") + QStringList{"cp_lx"},
        .lineCaptions = words("~物品编号 物品名称 规格尺寸 材质 颜色 单位 数量 ~入库单号 ~物品类别 "
                              "~仓库名称 ~库存上限 ~库存下限 ~残品类型"),
        .pickerCaptions = words("物品名称 规格尺寸 材质 颜色 单位 库存上限 库存下限 ~物品类别 ~物品编号"),
    };
    QTest::newRow("Ck_CcPcK_DjB") << KindRow{
        .caption = "残次品出库登记表",
        .number = "Z0404190001",
        .numberTypeable = false,
        .type = "车间领料",
        .typeList = words("领料出库 销售出库"),
        .warehouse = "残次品库",
        .headerTable = "ck_ccpck_h",
        .lineFields = lines("ckdh") + QStringList{"cp_lx"},
        .lineCaptions = words("~物品编号 物品名称 规格尺寸 材质 颜色 单位 数量 ~出库单号 ~物品类别 "
                              "~仓库名称 ~库存上限 ~库存下限 ~残品类型"),
        .pickerCaptions = words("物品名称 规格尺寸 材质 颜色 单位 库存上限 库存下限 ~物品类别 ~物品编号"),
    };
}

void TestDocumentKinds::windowTableRows() {
    QFETCH(KindRow, kind);
    // Each row has rkdh or ckdh among its line fields, and that choice also sets the word used in
    // the expected labels.
    const QString numberColumn = kind.lineFields.contains("rkdh") ? "rkdh" : "ckdh";
    const QString word = numberColumn == "rkdh" ? "入库" : "出库";
    m_f->open(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(m_f->window()->windowTitle(), kind.caption);
    // Checked with the window freshly opened, before any document is added.
    QCOMPARE(m_f->numberBox()->isEnabled(), kind.numberTypeable);
    // The labels by their index in the label array, each beside its box.
    const QList<QPair<int, QString>> labels{{0, word + "单号"}, {1, word + "类型"}, {2, word + "日期:"},
                                            {3, word + "日期"}, {4, "备   注"},     {9, "仓 管 员"},
                                            {12, "仓库名称"}};
    // Looks each label up by the object name Label1_ followed by its index, and fails with the
    // expected text when it is missing.
    for (const auto& [index, expected] : labels) {
        const auto* label = m_f->window()->findChild<QLabel*>(QStringLiteral("Label1_%1").arg(index));
        QVERIFY2(label, qPrintable(expected));
        QCOMPARE(label->text(), expected);
    }
    // The number and warehouse labels must be buddies of their boxes.
    QCOMPARE(m_f->window()->findChild<QLabel*>("Label1_0")->buddy(), m_f->numberBox());
    QCOMPARE(m_f->window()->findChild<QLabel*>("Label1_12")->buddy(), m_f->warehouseBox());
    // Only the first two list columns are fixed: the number column, then the warehouse name.
    QCOMPARE(captions(m_f->list()).mid(0, 2), (QStringList{word + "单号", "仓库名称"}));
    QStringList offered;
    for (int i = 0; i < m_f->typeBox()->count(); ++i)
        offered << m_f->typeBox()->itemText(i);
    QCOMPARE(offered, kind.typeList);
    QCOMPARE(fields(m_f->lines()), kind.lineFields);
    QCOMPARE(captions(m_f->lines()).mid(0, kind.lineCaptions.size()), kind.lineCaptions);
    // The loop index is a visual position, mapped through logicalIndex before the hidden check, as
    // in captions.
    for (int i = kind.lineCaptions.size(); i < m_f->lines()->model()->columnCount(); ++i)
        QVERIFY(m_f->lines()->isColumnHidden(m_f->lines()->horizontalHeader()->logicalIndex(i))); // id

    m_f->button("Cmdadd")->click();
    // Cmdadd fills in the proposed number, the default type and the default warehouse.
    QCOMPARE(m_f->numberBox()->text(), kind.number);
    QCOMPARE(m_f->numberBox()->isEnabled(), kind.numberTypeable);
    QCOMPARE(m_f->numberBox()->isReadOnly(), !kind.numberTypeable);
    QCOMPARE(m_f->typeBox()->currentText(), kind.type);
    QCOMPARE(m_f->warehouseBox()->currentText(), kind.warehouse);
    m_f->typeCell(0, "cpmc", "a");
    QCOMPARE(captions(m_f->picker()), kind.pickerCaptions);
    // Saving must store exactly one header carrying the proposed number.
    m_f->button("CmdOK")->click();
    const db::RecordSet stored = db::query(QStringLiteral("SELECT * FROM %1").arg(kind.headerTable));
    QCOMPARE(stored.recordCount(), 1);
    QCOMPARE(stored.text(numberColumn), kind.number);
    // Saving must leave the number box enabled or disabled just as before.
    QCOMPARE(m_f->numberBox()->isEnabled(), kind.numberTypeable);
}

void TestDocumentKinds::headerBoxesKeepTypedText_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typeColumn");
    // One window whose number can be typed and one whose number box is disabled; typeColumn is the
    // header column behind the type box.
    QTest::newRow("receipt, number typed") << "CK_cprk_Djb"
                                           << "rklx";
    QTest::newRow("issue, number disabled") << "CK_YLcK_dJB"
                                            << "cklx";
}

// Each box is typed the first character of one of its list items: the document stores that character,
// not the item it begins.
void TestDocumentKinds::headerBoxesKeepTypedText() {
    QFETCH(QString, window);
    QFETCH(QString, typeColumn);
    m_f->open(window);
    m_f->button("Cmdadd")->click();
    const QList<std::pair<QComboBox*, QString>> boxes{
        {m_f->typeBox(), typeColumn}, {m_f->warehouseBox(), "ckmc"}, {m_f->storekeeperBox(), "cgy"}};
    // Only the boxes are needed here; their columns are used after saving.
    for (QComboBox* box : boxes | std::views::keys) {
        QVERIFY(box->count() > 0);
        // The first character of the first item, so the typed text begins a list item without
        // being one.
        const QString typed = box->itemText(0).left(1);
        box->setFocus();
        box->clearEditText();
        // The key event is sent straight to the line edit with the character as its text. The box
        // must then show that single character, not the item it begins.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(box->lineEdit(), &press);
        QCOMPARE(box->currentText(), typed);
    }
    m_f->remarkBox()->setFocus();
    m_f->button("CmdOK")->click();
    const db::RecordSet stored =
        db::query(QStringLiteral("SELECT * FROM %1").arg(m_f->window()->kind().headerTable));
    // Each header column must hold the single typed character.
    for (const auto& [box, column] : boxes)
        QCOMPARE(stored.text(column), box->itemText(0).left(1));
}

// A box's list drops down at the item the box shows, and Down moves on from it to the next item.
void TestDocumentKinds::listsStandAtTheShownEntry() {
    // The first header holds values that appear in the lists, each at index 1; the second holds a
    // type, warehouse and storekeeper outside them.
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq, rklx, ckmc, cgy) VALUES "
             "('R0404190001', '2004-04-19', '退货入库', '二号仓库', '王五'), "
             "('R0404190002', '2004-04-19', '外来', '别处', '')");
    // Opening must show the first stored header, so all three boxes stand at index 1.
    m_f->open();
    QCOMPARE(m_f->typeBox()->currentIndex(), 1);
    QCOMPARE(m_f->warehouseBox()->currentIndex(), 1);
    QCOMPARE(m_f->storekeeperBox()->currentIndex(), 1);
    m_f->button("cmdnext")->click(); // a text outside the list is shown as it stands
    QCOMPARE(m_f->warehouseBox()->currentText(), QStringLiteral("别处"));
    m_f->button("Cmdadd")->click();
    // Cmdadd puts every box back on its default, the first item.
    QCOMPARE(m_f->typeBox()->currentIndex(), 0);      // 生产入库
    QCOMPARE(m_f->warehouseBox()->currentIndex(), 0); // 成品仓库
    // Down goes from the shown index 0 to index 1, not from wherever the list stood before.
    QTest::keyClick(m_f->warehouseBox(), Qt::Key_Down);
    QCOMPARE(m_f->warehouseBox()->currentText(), QStringLiteral("二号仓库"));
    // After saving, the warehouse box still stands on the item it showed, at index 1.
    m_f->button("CmdOK")->click(); // the lists are filled again and still stand at the shown items
    QCOMPARE(m_f->warehouseBox()->currentIndex(), 1);
    QCOMPARE(m_f->warehouseBox()->currentText(), QStringLiteral("二号仓库"));
}

void TestDocumentKinds::pickerSearchesTheWindowsCatalogue_data() {
    QTest::addColumn<PickerCase>("picker");
    // Table appears twice because the slot adds a second colour of P0001; the semi-finished
    // catalogue lists it once.
    const QStringList products{"Table", "Table", "Chair", "Chair"};
    const QStringList productColours{"原色", "白", "蓝", "蓝"};
    const QStringList semiFinished{"Table", "Chair", "Chair"};
    // The defective semi-finished picker has a 颜色 column, but its three cells are blank.
    const QStringList noColours{"", "", ""};
    QTest::newRow("finished products")
        << PickerCase{.window = "CK_CpCk_DjB", .names = products, .colours = productColours};
    QTest::newRow("semi-finished, one row for two colours")
        << PickerCase{.window = "CK_BCpCk_DjB", .names = semiFinished};
    QTest::newRow("semi-finished receipt") << PickerCase{.window = "Ck_BcPRk_DjB", .names = semiFinished};
    QTest::newRow("raw-material receipt")
        << PickerCase{.window = "CK_YlRk_DjB", .names = {"Board"}, .colours = {"原色"}};
    QTest::newRow("raw-material issue")
        << PickerCase{.window = "CK_YLcK_dJB", .names = {"Board"}, .colours = {"原色"}};
    QTest::newRow("defective, 成品") << PickerCase{
        .window = "Ck_CcPrK_DjB", .option = "Op1", .names = products, .colours = productColours};
    QTest::newRow("defective, 半成品")
        << PickerCase{.window = "Ck_CcPcK_DjB", .option = "Op2", .names = semiFinished, .colours = noColours};
    QTest::newRow("defective, 原材料")
        << PickerCase{.window = "Ck_CcPrK_DjB", .option = "Op3", .names = {"Board"}, .colours = {"原色"}};
}

void TestDocumentKinds::pickerSearchesTheWindowsCatalogue() {
    QFETCH(PickerCase, picker);
    // A second colour of the table: the catalogues without colour list it once.
    db::exec("INSERT INTO yy_bzdj_b (cpbh, cplb, cpmc, gg, caizh, yanse, dw, kcsx, kcxx) VALUES "
             "('P0001', '桌类', 'Table', '120*80', '橡木', '白', '张', '100', '5')");
    m_f->open(picker.window);
    chooseGoodsType(picker.option);
    m_f->button("Cmdadd")->click();
    m_f->typeCell(0, "cpmc", "a");
    const QAbstractItemModel* model = m_f->picker()->model();
    QStringList listed;
    QStringList listedColours;
    // Stays -1 when no header reads 颜色, which leaves listedColours empty.
    int colourColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("颜色"))
            colourColumn = c;
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        // The first picker column holds the name in every row of pickerCaptions.
        listed << model->index(r, 0).data().toString();
        if (colourColumn >= 0)
            listedColours << model->index(r, colourColumn).data().toString();
    }
    listed.sort();
    QStringList expected = picker.names;
    expected.sort();
    QCOMPARE(listed, expected);
    listedColours.sort();
    QStringList colours = picker.colours;
    colours.sort();
    QCOMPARE(listedColours, colours);
}

// The defective receipt's default type 车间返库 is missing from the type list. It is still saved as
// the header's rklx and stays shown after saving.
void TestDocumentKinds::defaultTypeOutsideTheListIsStoredAsTyped() {
    m_f->open("Ck_CcPrK_DjB");
    m_f->button("Cmdadd")->click();
    QCOMPARE(m_f->typeBox()->findText(QStringLiteral("车间返库")), -1);
    m_f->button("CmdOK")->click();
    QCOMPARE(db::query("SELECT rklx FROM ck_ccprk_h").text("rklx"), QStringLiteral("车间返库"));
    QCOMPARE(m_f->typeBox()->currentText(), QStringLiteral("车间返库"));
}

// The raw-material receipt has no Frame1 at all; both defective windows show it with three
// options.
void TestDocumentKinds::goodsTypeStrip() {
    m_f->open("CK_YlRk_DjB");
    QVERIFY(!m_f->window()->findChild<QGroupBox*>("Frame1"));
    for (const char* window : {"Ck_CcPrK_DjB", "Ck_CcPcK_DjB"}) {
        m_f->open(window);
        QVERIFY(m_f->window()->findChild<QGroupBox*>("Frame1")->isVisible());
        const QString prompt = m_f->window()->findChild<QLabel*>("Label2")->text();
        // The prompt is picked by whether the window name contains PrK, as for the receipt window.
        QCOMPARE(prompt, QString::fromUtf8(QByteArray(window).contains("PrK") ? "请选择入库物品种类"
                                                                              : "请选择出库物品种类"));
        auto* op1 = m_f->window()->findChild<QRadioButton*>("Op1");
        auto* op2 = m_f->window()->findChild<QRadioButton*>("Op2");
        auto* op3 = m_f->window()->findChild<QRadioButton*>("Op3");
        QCOMPARE(op1->text(), QStringLiteral("成品"));
        QCOMPARE(op2->text(), QStringLiteral("半成品"));
        QCOMPARE(op3->text(), QStringLiteral("原材料"));
        // Op1 is checked when the window opens.
        QVERIFY(op1->isChecked());
        // Changeable in both states and kept from one document to the next.
        op3->click();
        QVERIFY(op3->isChecked() && !op1->isChecked());
        // The option stays enabled while a document is being added.
        m_f->button("Cmdadd")->click();
        QVERIFY(op2->isEnabled());
        op2->click();
        m_f->button("CmdOK")->click();
        // An option chosen during an add is still checked when the next add begins.
        m_f->button("Cmdadd")->click();
        QVERIFY(op2->isChecked());
        m_f->button("Cmdcancel")->click();
    }
    // Reopening a defective window checks Op1 again, whatever was chosen before.
    m_f->open("Ck_CcPcK_DjB"); // each opening starts with 成品 again
    QVERIFY(m_f->window()->findChild<QRadioButton*>("Op1")->isChecked());
}

// The picker is filled under one option and the item picked under another: the option by itself changes
// nothing, and the line takes the goods type chosen when it is picked.
void TestDocumentKinds::goodsTypes_data() {
    QTest::addColumn<GoodsTypeCase>("line");
    for (const char* window : {"Ck_CcPrK_DjB", "Ck_CcPcK_DjB"}) {
        // 1 for the defective receipt and -1 for the defective issue, so the single totals row
        // ends at 4 or -4.
        const double sign = QByteArray(window).contains("PrK") ? 1 : -1;
        QTest::addRow("%s 成品", window) << GoodsTypeCase{.window = window,
                                                          .filledUnder = "Op1",
                                                          .option = "Op1",
                                                          .name = "Table",
                                                          .code = "P0001",
                                                          .goodsType = "成品",
                                                          .colour = "原色",
                                                          .total = 4 * sign};
        // Table under 半成品 keeps code P0001 but stores colour 无.
        QTest::addRow("%s 半成品", window) << GoodsTypeCase{.window = window,
                                                            .filledUnder = "Op2",
                                                            .option = "Op2",
                                                            .name = "Table",
                                                            .code = "P0001",
                                                            .goodsType = "半成品",
                                                            .colour = "无",
                                                            .total = 4 * sign};
        QTest::addRow("%s 原材料", window) << GoodsTypeCase{.window = window,
                                                            .filledUnder = "Op3",
                                                            .option = "Op3",
                                                            .name = "Board",
                                                            .code = "Y0001",
                                                            .goodsType = "原材料",
                                                            .colour = "原色",
                                                            .total = 4 * sign};
    }
    // The picker is filled under one option and the item is picked under another: the code and
    // colour come from the listed row, and cp_lx from the option chosen at pick time.
    QTest::newRow("成品 listed, 原材料 chosen") << GoodsTypeCase{.window = "Ck_CcPrK_DjB",
                                                                 .filledUnder = "Op1",
                                                                 .option = "Op3",
                                                                 .name = "Table",
                                                                 .code = "P0001",
                                                                 .goodsType = "原材料",
                                                                 .colour = "原色",
                                                                 .total = 4};
    // Table listed from the semi-finished catalogue carries no colour, so picking it under 成品
    // stores an empty yanse.
    QTest::newRow("半成品 listed, 成品 chosen") << GoodsTypeCase{.window = "Ck_CcPrK_DjB",
                                                                 .filledUnder = "Op2",
                                                                 .option = "Op1",
                                                                 .name = "Table",
                                                                 .code = "P0001",
                                                                 .goodsType = "成品",
                                                                 .total = 4};
    // Picked under 半成品, Board stores colour 无 even though it was listed from the raw-material
    // catalogue.
    QTest::newRow("原材料 listed, 半成品 chosen") << GoodsTypeCase{.window = "Ck_CcPcK_DjB",
                                                                   .filledUnder = "Op3",
                                                                   .option = "Op2",
                                                                   .name = "Board",
                                                                   .code = "Y0001",
                                                                   .goodsType = "半成品",
                                                                   .colour = "无",
                                                                   .total = -4};
}

void TestDocumentKinds::goodsTypes() {
    QFETCH(GoodsTypeCase, line);
    m_f->open(line.window);
    chooseGoodsType(line.filledUnder);
    m_f->button("Cmdadd")->click();
    m_f->typeCell(0, "cpmc", line.name);
    // The static_cast relies on the picker's model being a grid::RecordSetModel.
    const auto* picker = static_cast<const grid::RecordSetModel*>(m_f->picker()->model());
    // Each name matches exactly one catalogue row, so the cpbh read next is unambiguous.
    QCOMPARE(picker->recordSet().recordCount(), 1);
    const QString listed = picker->recordSet().text("cpbh");
    // Changing the option while the picker is shown must neither hide it nor refill it.
    chooseGoodsType(line.option); // the picker keeps its list
    QVERIFY(m_f->picker()->isVisible());
    QCOMPARE(picker->recordSet().recordCount(), 1);
    QCOMPARE(picker->recordSet().text("cpbh"), listed);
    m_f->pick(0);
    m_f->typeCell(0, "sl", "4");
    // Switching back after the pick must not retype the line: the stored cp_lx is the option that
    // was active at pick time.
    chooseGoodsType(line.filledUnder); // touches no line
    m_f->button("CmdOK")->click();
    // The lines table follows the window: ck_ccprk_b for the receipt, ck_ccpck_b for the issue.
    const QString lines = line.window.contains("PrK") ? "ck_ccprk_b" : "ck_ccpck_b";
    QCOMPARE(storedLine(lines, "cpbh"), line.code);
    QCOMPARE(storedLine(lines, "cp_lx"), line.goodsType);
    QCOMPARE(storedLine(lines, "yanse"), line.colour);
    // Receipt and issue both post to ck_ccp_hzk, and one line gives exactly one row there.
    const db::RecordSet totals = db::query("SELECT * FROM ck_ccp_hzk");
    QCOMPARE(totals.recordCount(), 1);
    QCOMPARE(totals.text("cp_lx"), line.goodsType);
    QCOMPARE(totals.text("yanse"), line.colour);
    QCOMPARE(totals.text("cpbh"), line.code);
    QCOMPARE(totals.value("sl").toDouble(), line.total);
}

void TestDocumentKinds::typedNumberIsCheckedForDuplicates_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("message");
    QTest::newRow("finished-product issue") << "CK_CpCk_DjB"
                                            << "ck_cpck_h"
                                            << "出库单编码，不能重复，请核对！";
    QTest::newRow("semi-finished receipt") << "Ck_BcPRk_DjB"
                                           << "ck_bcprk_h"
                                           << "入库单编码，不能重复，请核对！";
}

void TestDocumentKinds::typedNumberIsCheckedForDuplicates() {
    QFETCH(QString, window);
    QFETCH(QString, header);
    QFETCH(QString, message);
    // Only ck_bcprk_h contains "rk", so it gets rkdh and ck_cpck_h gets ckdh.
    const QString column = header.contains("rk") ? "rkdh" : "ckdh";
    // Stores a header numbered X1 before the window opens, so the typed number is already taken.
    db::exec(QStringLiteral("INSERT INTO %1 (%2, djrq) VALUES ('X1', '2004-04-18')").arg(header, column));
    m_f->open(window);
    m_f->button("Cmdadd")->click();
    m_f->numberBox()->setText("X1");
    // The focus-out event goes straight to the box and sets off the duplicate check without moving
    // focus.
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(m_f->numberBox(), &focusOut);
    QCOMPARE(m_f->prompter.last().text, message);
    QCOMPARE(m_f->prompter.last().icon, ui::Icon::Stop);
    // After the Stop message the typed number is cleared from the box.
    QCOMPARE(m_f->numberBox()->text(), QString());
}

void TestDocumentKinds::takenProposalInADisabledNumberBox_data() {
    // The stored text is pasted after VALUES as one or more parenthesised tuples.
    QTest::addColumn<QString>("stored"); // SQL values of the stored headers
    QTest::addColumn<QString>("proposal");
    // D0404190001 is stored with a different djrq, yet the proposal still passes over it to
    // D0404190002.
    QTest::newRow("re-dated document") << "('D0404190001', '2004-04-20')"
                                       << "D0404190002";
    // With D0404199999 and D04041910000 stored, the proposal is D04041910001, so the counter goes
    // on past four digits.
    QTest::newRow("day past 9999") << "('D0404199999', '2004-04-19'), ('D04041910000', '2004-04-19')"
                                   << "D04041910001";
}

// The operator cannot type another number, so a proposal must never be a stored one.
void TestDocumentKinds::takenProposalInADisabledNumberBox() {
    QFETCH(QString, stored);
    QFETCH(QString, proposal);
    // ck_bcpck_h backs CK_BCpCk_DjB, whose number box is disabled.
    db::exec(QStringLiteral("INSERT INTO ck_bcpck_h (ckdh, djrq) VALUES %1").arg(stored));
    m_f->open("CK_BCpCk_DjB");
    m_f->button("Cmdadd")->click();
    QCOMPARE(m_f->numberBox()->text(), proposal);
    QVERIFY(!m_f->numberBox()->isEnabled());
    m_f->enterDocument("Table", 1); // the add is under way: the line goes into it, and it is confirmed
    // Saving must raise no message, not even a duplicate warning.
    QVERIFY(m_f->prompter.messages.isEmpty());
    QCOMPARE(db::query("SELECT count(*) AS n FROM ck_bcpck_h WHERE ckdh = ?", {proposal}).value("n").toInt(),
             1);
    // The count of distinct numbers must equal the row count, so no number is stored twice.
    QCOMPARE(db::query("SELECT count(DISTINCT ckdh) AS n FROM ck_bcpck_h").value("n").toInt(),
             DocumentFixture::count("ck_bcpck_h"));
}

void TestDocumentKinds::upAndDownPassOverADisabledNumberBox() {
    m_f->open("CK_YLcK_dJB");
    // The window is activated and waited for, because the focus checks below need an active
    // window.
    QApplication::setActiveWindow(m_f->window());
    QVERIFY(QTest::qWaitForWindowActive(m_f->window()));
    m_f->dateBox()->setFocus();
    // Down from the date box skips the disabled number box and lands in the remark box; Down from
    // there goes back to the date box.
    QTest::keyClick(m_f->dateBox(), Qt::Key_Down);
    QVERIFY(m_f->remarkBox()->hasFocus());
    QTest::keyClick(m_f->remarkBox(), Qt::Key_Down);
    QVERIFY(m_f->dateBox()->hasFocus());
    // Up runs the same two-box cycle in the other direction.
    QTest::keyClick(m_f->dateBox(), Qt::Key_Up);
    QVERIFY(m_f->remarkBox()->hasFocus());
    QTest::keyClick(m_f->remarkBox(), Qt::Key_Up);
    QVERIFY(m_f->dateBox()->hasFocus());
    QVERIFY(!m_f->numberBox()->isEnabled());
}

void TestDocumentKinds::clickOnAnEmptyPickerDoesNothing() {
    m_f->open("CK_YlRk_DjB");
    m_f->button("Cmdadd")->click();
    // No raw-material item is named Sofa, so the picker stays empty.
    m_f->typeCell(0, "cpmc", "Sofa");
    QCOMPARE(m_f->picker()->model()->rowCount(), 0);
    QTableView* picker = m_f->picker();
    // One click on an invalid index, and one on index(0, 0), which is also invalid in an empty
    // model; neither may add or fill a line.
    emit picker->clicked(QModelIndex());
    emit picker->clicked(picker->model()->index(0, 0));
    QCOMPARE(m_f->lines()->control()->recordCount(), 1); // the typed line alone
    m_f->button("CmdOK")->click();
    QCOMPARE(storedLine("ck_ylrk_b", "cpmc"), QStringLiteral("Sofa"));
    // The typed name is stored with an empty code, and no message is raised.
    QCOMPARE(storedLine("ck_ylrk_b", "cpbh"), QString());
    QVERIFY(m_f->prompter.messages.isEmpty());
}

void TestDocumentKinds::receiptThenIssueLeavesTheTotal_data() {
    QTest::addColumn<StockPair>("pair");
    QTest::newRow("finished products") << StockPair{
        .receipt = "CK_cprk_Djb", .issue = "CK_CpCk_DjB", .name = "Table", .totals = "ck_cp_hzk"};
    QTest::newRow("semi-finished products") << StockPair{
        .receipt = "Ck_BcPRk_DjB", .issue = "CK_BCpCk_DjB", .name = "Table", .totals = "ck_bcp_hzk"};
    QTest::newRow("raw materials") << StockPair{
        .receipt = "CK_YlRk_DjB", .issue = "CK_YLcK_dJB", .name = "Board", .totals = "ck_yl_hzk"};
    QTest::newRow("defective 成品") << StockPair{.receipt = "Ck_CcPrK_DjB",
                                                 .issue = "Ck_CcPcK_DjB",
                                                 .option = "Op1",
                                                 .name = "Table",
                                                 .totals = "ck_ccp_hzk"};
    QTest::newRow("defective 半成品") << StockPair{.receipt = "Ck_CcPrK_DjB",
                                                   .issue = "Ck_CcPcK_DjB",
                                                   .option = "Op2",
                                                   .name = "Table",
                                                   .totals = "ck_ccp_hzk"};
    QTest::newRow("defective 原材料") << StockPair{.receipt = "Ck_CcPrK_DjB",
                                                   .issue = "Ck_CcPcK_DjB",
                                                   .option = "Op3",
                                                   .name = "Board",
                                                   .totals = "ck_ccp_hzk"};
}

void TestDocumentKinds::receiptThenIssueLeavesTheTotal() {
    QFETCH(StockPair, pair);
    m_f->open(pair.receipt);
    chooseGoodsType(pair.option);
    // The receipt raises the stock of the item to 5.
    m_f->enterDocument(pair.name, 5);
    QCOMPARE(DocumentFixture::stock(pair.name, pair.totals), 5.0);
    m_f->open(pair.issue);
    chooseGoodsType(pair.option);
    // The issue of the same quantity brings it back to 0.
    m_f->enterDocument(pair.name, 5);
    QCOMPARE(DocumentFixture::stock(pair.name, pair.totals), 0.0);
    // Receipt and issue must reach the same key, or two totals rows would remain.
    QCOMPARE(DocumentFixture::count(pair.totals), 1); // both moved one row: the same stock key
    // Editing and deleting the issue puts the receipt's quantity back.
    m_f->button("Cmdedit")->click();
    QCOMPARE(DocumentFixture::stock(pair.name, pair.totals), 5.0);
    // Cancelling posts the unchanged issue again, so the stock returns to 0.
    m_f->button("Cmdcancel")->click();
    QCOMPARE(DocumentFixture::stock(pair.name, pair.totals), 0.0);
    // The Yes answer is queued before the click, for the confirmation Cmddelete asks.
    m_f->prompter.answers << ui::Answer::Yes;
    m_f->button("Cmddelete")->click();
    QCOMPARE(DocumentFixture::stock(pair.name, pair.totals), 5.0);
}

void TestDocumentKinds::printsThroughItsLayout_data() {
    QTest::addColumn<PrintCase>("print");
    // The window name doubles as the row tag.
    const auto row = [](const PrintCase& print) { QTest::newRow(qPrintable(print.window)) << print; };
    row({.window = "CK_cprk_Djb",
         .caption = "产品入库单_打印",
         .title = "产 品 入 库 单",
         .heading = "产品名称",
         .name = "Table"});
    row({.window = "CK_CpCk_DjB",
         .caption = "成品出库登记表",
         .title = "产 品 出 库 单",
         .heading = "产品名称",
         .name = "Table"});
    row({.window = "Ck_BcPRk_DjB",
         .caption = "半成品入库单",
         .title = "半 成 品 入 库 单",
         .heading = "产品名称",
         .name = "Table"});
    // Some preview captions differ from the titles, and others match them with their spacing.
    row({.window = "CK_BCpCk_DjB",
         .caption = "半 成 品 出 库 单",
         .title = "半 成 品 出 库 单",
         .heading = "产品名称",
         .name = "Table"});
    row({.window = "CK_YlRk_DjB",
         .caption = "原材料入库单",
         .title = "原 材 料 入 库 单",
         .heading = "物料名称",
         .name = "Board"});
    row({.window = "CK_YLcK_dJB",
         .caption = "原材料出库单",
         .title = "原 材 料 出 库 单",
         .heading = "物料名称",
         .name = "Board"});
    row({.window = "Ck_CcPrK_DjB",
         .caption = "残 次 品 入 库 单",
         .title = "残 次 品 入 库 单",
         .heading = "物品名称",
         .name = "Table"});
    row({.window = "Ck_CcPcK_DjB",
         .caption = "残 次 品 出 库 单",
         .title = "残 次 品 出 库 单",
         .heading = "物品名称",
         .name = "Table"});
}

void TestDocumentKinds::printsThroughItsLayout() {
    QFETCH(PrintCase, print);
    m_f->open(print.window);
    m_f->enterDocument(print.name, 2);
    QStringList titles, headings, names;
    // Set before the print click: the callback copies the first page's texts while the preview is
    // shown.
    m_f->prompter.onPreview = [&](const QString&, const report::PageSet& pages) {
        titles = pages.page(0).texts("L_BT");
        headings = pages.page(0).texts("L_CpMc");
        names = pages.page(0).texts("Field25");
    };
    m_f->button("Cmdprint")->click();
    // Exactly one preview must open, under the window's own caption.
    QCOMPARE(m_f->prompter.previewCaptions, QStringList{print.caption});
    QCOMPARE(titles, QStringList{print.title});
    QCOMPARE(headings, QStringList{print.heading});
    QCOMPARE(names, QStringList{print.name});
}

// QTEST_MAIN supplies main(). The class is declared in this .cpp, so its moc output is included
// after it.
QTEST_MAIN(TestDocumentKinds)
#include "tst_documentkinds.moc"
