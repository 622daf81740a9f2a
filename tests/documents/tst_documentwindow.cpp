#include "app/appcontext.h"
#include "app/db/file/database.h"
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "app/grid/boundgrid.h"
#include "app/shell/changeguard.h"
#include "documents/documentkind.h"
#include "documents/windows/documentwindow.h"
#include "posting/stockclass.h"
#include "program/windowset.h"
#include "reports/movementkind.h"
#include "reports/movementqueries.h"
#include "tests/documents/documentfixture.h"
#include "tests/documents/olderfile.h"
#include "tests/documents/stockbalance.h"
#include "tests/support/gridtyping.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/readrefusal.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

bool inChangeMode(DocumentFixture& f) {
    return !f.button("Cmdadd")->isEnabled() && f.button("CmdOK")->isEnabled() &&
           f.button("Cmdcancel")->isEnabled() && !f.button("Cmdreturn")->isEnabled() &&
           !f.list()->isEnabled() && f.lines()->isEditable();
}

bool inBrowseMode(DocumentFixture& f) {
    return f.button("Cmdadd")->isEnabled() && !f.button("CmdOK")->isEnabled() &&
           !f.button("Cmdcancel")->isEnabled() && f.list()->isEnabled() && !f.lines()->isEditable() &&
           f.dateBox()->isReadOnly() && !f.warehouseBox()->isEnabled() && f.picker()->isHidden();
}

// A value of the first line in the lines grid.
QString firstLine(DocumentFixture& f, const QString& field) {
    return db::vbText(f.lines()->control()->valueAt(0, field));
}

// A value of every line the lines grid shows.
QStringList shownLines(DocumentFixture& f, const QString& field) {
    QStringList values;
    for (int row = 0; row < f.lines()->control()->recordCount(); ++row)
        values << db::vbText(f.lines()->control()->valueAt(row, field));
    return values;
}

QStringList shownQuantities(DocumentFixture& f) {
    return shownLines(f, "sl");
}

// The quantities of the lines the movement list of the document kind lists: those its stored documents hold.
QStringList movementQuantities(const documents::DocumentKind& kind) {
    QStringList quantities;
    for (const reports::MovementKind& movement : reports::movementKinds()) {
        if (movement.document != &kind)
            continue;
        const db::RecordSet rows = reports::listMovements(movement);
        for (int i = 0; i < rows.recordCount(); ++i)
            quantities << db::vbText(rows.valueAt(i, "sl"));
    }
    return quantities;
}

QString storedLine(const QString& column) {
    return db::query(QStringLiteral("SELECT %1 AS v FROM ck_cprk_b ORDER BY id").arg(column)).text("v");
}

// A press whose write the database refuses, and the questions that follow it.
struct FailingAction {
    QString button = {};
    QString trigger = {};       // when the refusal strikes
    bool changingAfter = false; // the window is still changing
    QStringList asked = {};     // after the failure; each answered No
};

// A document number arriving in the number box of a new document otherwise than by typing.
struct ArrivingNumber {
    QString how = {}; // "setText", "paste", "input method" or "accessibility"
    QString number = {};
    QString shown = {};       // the number the new document holds afterwards
    QString linesNumber = {}; // the number its line lies under: the last that was free
    QStringList said = {};
};

// A quantity typed into a line of a stored document's edit, and the way the line is left.
struct LeftLine {
    int line = 0;     // the line typed into
    QString how = {}; // "click", "Down" or "Up" onto target, "CmdOK", or "warehouse" chosen
    int target = 0;   // the row left for; 2 is the blank new row
    QString quantity = {};
    bool written = false; // else refused
};

// Puts a whole text into a cell of a line as it arrives otherwise than key by key: "paste", "input
// method", "accessibility of the editor" or "accessibility of the cell"; the cell's editor is left open.
void putIntoCell(DocumentFixture& f, const QString& how, int row, const QString& field, const QString& text) {
    grid::BoundGrid* grid = f.lines();
    if (how == "accessibility of the cell") {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table && table->tableInterface());
        const QModelIndex index = grid->cellIndex(row, kinds::columnOf(grid->columns(), field));
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, index.column());
        QVERIFY(cell);
        cell->setText(QAccessible::Value, text);
        return;
    }
    QLineEdit* editor = f.openCell(row, field);
    QVERIFY(editor);
    editor->selectAll();
    if (how == "paste") {
        QGuiApplication::clipboard()->setText(text);
        editor->paste();
    } else if (how == "input method") {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(editor, &commit);
    } else {
        QAccessible::queryAccessibleInterface(editor)->setText(QAccessible::Value, text);
    }
}

// The file as a kill would leave it now, then the next start's finishing of what was left open: the test
// goes on with that file. Returns what the start said.
QString startAfterAKill(DocumentFixture& f) {
    const QString killed = f.database.folder() + QStringLiteral("/killed.mdb");
    QFile::remove(killed);
    if (!QFile::copy(f.database.path(), killed))
        return QStringLiteral("no copy");
    db::Database::open(killed);
    const db::FinishedEntries finished = program::finishOpenEntries(db::Finishing::AtStart);
    return finished.putRight + finished.leftOpen;
}

// The totals equal the lines the stored headers hold, and a backup taken now is one a restore takes.
void checkTotals(const documents::DocumentKind& kind) {
    const QString wrong = stockMismatch(kind.stockClass);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(restoreRefusal(), QString());
}

} // namespace

Q_DECLARE_METATYPE(FailingAction)
Q_DECLARE_METATYPE(ArrivingNumber)
Q_DECLARE_METATYPE(LeftLine)

class TestDocumentWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init() { m_f = new DocumentFixture; }
    void cleanup() { delete m_f; }

    void opensInBrowseModeOnToday();
    void rightsShowEditAndDelete_data();
    void rightsShowEditAndDelete();
    void newDocumentIsNumberedAndFilled();
    void confirmShowsTheStoredDocument();
    void editOpensTheDocumentUntilConfirm();
    void cancelOfANewDocumentShowsTheFirstDocument();
    void cancelOfAnEditShowsTheStoredDocument();
    void deleteAsksAndShowsTheFirstDocumentLeft();
    void deleteAnsweredNoChangesNothing();
    void failingConfirmKeepsTheChange();
    void unreadableDateIsRefused_data();
    void unreadableDateIsRefused();
    void navigationBeepsAtTheEnds();
    void emptyListNeitherMovesNorBeeps();
    void pickerFilters_data();
    void pickerFilters();
    void pickCopiesTheItemAndStamps();
    void typedNameIsStampedWithTrimmedValues();
    void duplicateNumberIsRefused();
    void warehouseChoiceRelabelsTheLines();
    void dayChooserListsAnotherDayOnlyInBrowseMode();
    void closeIsRefusedWhileChanging();
    void abandonChangePostsTheDocumentBack();
    void listsOfferWarehousesAndStorekeepers();
    void emptyAddRowStoresNoLine();
    void confirmOfADocumentOfTodayKeepsTheDayListed();
    void failingActionsKeepTheWindowAsItWas_data();
    void failingActionsKeepTheWindowAsItWas();
    void failingWarehouseChoiceKeepsTheTypedLine();
    void pickerIgnoresOtherCells();
    void typedWildcardFindsItsOwnItem();
    void editRunsNoDuplicateCheck();
    void takenNumberIsRefused();
    void linesFollowARetypedNumber();
    void paddedStoredNumberIsRefused();
    void numberArrivingWithoutAFocusChange_data();
    void numberArrivingWithoutAFocusChange();
    void numberTypedKeyByKeyIsCheckedOnLeaving_data();
    void numberTypedKeyByKeyIsCheckedOnLeaving();
    void lineIsDeletedByRowHeaderAndDelete();
    void deleteKeyNeedsAWholeRowInChangeMode();
    void numberCellIsNotTypeable();
    void editAndDeleteActOnlyOnAListedDocument();
    void emptyNumberIsRefused_data();
    void emptyNumberIsRefused();
    void documentHoldsTheLinesUnderItsStoredNumber_data();
    void documentHoldsTheLinesUnderItsStoredNumber();
    void newDocumentNeverSharesAStoredNumber_data();
    void newDocumentNeverSharesAStoredNumber();
    void failedCancelKeepsTheTypedCell();
    void failedCancelCanBeLeft_data();
    void failedCancelCanBeLeft();
    void failingRelistingKeepsTheWindowAsItWas();
    void enterInTheAddRowCommitsOnce();
    void leftLineIsWritten_data();
    void leftLineIsWritten();
    void typedWarehouseRelabelsNothing_data();
    void typedWarehouseRelabelsNothing();
    void pickerShowsWithoutMovingAnything_data();
    void pickerShowsWithoutMovingAnything();
    void quantityIsWhatAStockRoomHolds_data();
    void quantityIsWhatAStockRoomHolds();
    void overRangeLineIsRefusedWhereItIsWritten_data();
    void overRangeLineIsRefusedWhereItIsWritten();
    void wholeTextIntoTheQuantityCell_data();
    void wholeTextIntoTheQuantityCell();
    void pastedNulNeverReachesAStoredKey_data();
    void pastedNulNeverReachesAStoredKey();
    void storedLineTakesNoEditFromOutsideAChange_data();
    void storedLineTakesNoEditFromOutsideAChange();
    void windowGoesWithACellOpen_data();
    void windowGoesWithACellOpen();
    void browsingStoresNothingPutIntoTheBoxes_data();
    void browsingStoresNothingPutIntoTheBoxes();
    void cellsTheWindowFillsTakeNoWrite_data();
    void cellsTheWindowFillsTakeNoWrite();

private:
    DocumentFixture* m_f = nullptr;
};

void TestDocumentWindow::opensInBrowseModeOnToday() {
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq, ckmc) VALUES ('R0404190002', '2004-04-19', 'A'), "
             "('R0404190001', '2004-04-19', 'B'), ('R0404180001', '2004-04-18', 'C')");
    db::exec("INSERT INTO ck_cprk_b (rkdh, cpmc, sl) VALUES ('R0404190001', 'Table', 2)");
    m_f->open();
    QCOMPARE(m_f->window()->windowTitle(), QStringLiteral("产品入库登记"));
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(m_f->window()->findChild<QDateEdit*>("DTPicker1")->date(), QDate(2004, 4, 19));
    QCOMPARE(m_f->list()->control()->recordCount(), 2);
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
    QCOMPARE(m_f->dateBox()->text(), QStringLiteral("04-19-2004"));
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
}

void TestDocumentWindow::rightsShowEditAndDelete_data() {
    QTest::addColumn<bool>("modify");
    QTest::addColumn<bool>("remove");
    QTest::newRow("all") << true << true;
    QTest::newRow("none") << false << false;
    QTest::newRow("delete only") << false << true;
    QTest::newRow("modify only") << true << false;
}

void TestDocumentWindow::rightsShowEditAndDelete() {
    QFETCH(bool, modify);
    QFETCH(bool, remove);
    app::context().rightModify = modify;
    app::context().rightDelete = remove;
    m_f->open();
    QCOMPARE(m_f->button("Cmdedit")->isVisible(), modify);
    QCOMPARE(m_f->button("Cmddelete")->isVisible(), remove);
}

void TestDocumentWindow::newDocumentIsNumberedAndFilled() {
    m_f->open();
    m_f->button("Cmdadd")->click();
    QVERIFY(inChangeMode(*m_f));
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
    QVERIFY(!m_f->numberBox()->isReadOnly());
    QCOMPARE(m_f->dateBox()->text(), QStringLiteral("04-19-2004"));
    QCOMPARE(m_f->typeBox()->currentText(), QStringLiteral("生产入库"));
    QCOMPARE(m_f->warehouseBox()->currentText(), QStringLiteral("成品仓库"));
    QCOMPARE(m_f->storekeeperBox()->currentText(), QString());
}

void TestDocumentWindow::confirmShowsTheStoredDocument() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
    QVERIFY(m_f->numberBox()->isReadOnly());
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    m_f->enterDocument("Tab", 2);
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190002"));
    QCOMPARE(m_f->list()->control()->recordCount(), 2);
}

void TestDocumentWindow::editOpensTheDocumentUntilConfirm() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->button("Cmdedit")->click();
    QVERIFY(inChangeMode(*m_f));
    QVERIFY(m_f->numberBox()->isReadOnly()); // a stored document keeps its number
    m_f->typeCell(0, "sl", "5");
    m_f->button("CmdOK")->click();
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(m_f->lines()->control()->value("sl").toDouble(), 5.0);
}

void TestDocumentWindow::cancelOfANewDocumentShowsTheFirstDocument() {
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404190001', '2004-04-19')");
    m_f->open();
    m_f->button("Cmdadd")->click();
    const int row = m_f->lines()->model()->rowCount() - 1;
    m_f->enterLine(row, "Tab", "3");
    m_f->typeCell(row + 1, "cpmc", "Desk");
    m_f->button("Cmdcancel")->click();
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
    QCOMPARE(m_f->lines()->control()->recordCount(), 0);
}

void TestDocumentWindow::cancelOfAnEditShowsTheStoredDocument() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->button("Cmdedit")->click();
    m_f->remarkBox()->setText("备注");
    m_f->typeCell(0, "sl", "4");
    m_f->typeCell(1, "cpmc", "Desk"); // leaving the line stored its new quantity
    m_f->typeCell(1, "sl", "9");      // this change is still in the cell when cancel is pressed
    m_f->lines()->setCurrentIndex(m_f->lines()->cellIndex(1, 1));
    m_f->button("Cmdcancel")->click();
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(m_f->remarkBox()->text(), QString());
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    QCOMPARE(m_f->lines()->control()->value("sl").toDouble(), 4.0);
}

void TestDocumentWindow::deleteAsksAndShowsTheFirstDocumentLeft() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->enterDocument("Chair", 2);
    m_f->button("cmdqd")->click();
    m_f->prompter.answers << ui::Answer::Yes;
    m_f->button("Cmddelete")->click();
    QCOMPARE(m_f->prompter.last().text, QStringLiteral("是否真的删除当前记录 ？"));
    QCOMPARE(m_f->prompter.last().icon, ui::Icon::Question);
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190002"));
    QCOMPARE(m_f->list()->control()->recordCount(), 1);
    m_f->prompter.answers << ui::Answer::Yes;
    m_f->button("Cmddelete")->click();
    QCOMPARE(m_f->list()->control()->recordCount(), 0);
    QCOMPARE(m_f->numberBox()->text(), QString());
}

void TestDocumentWindow::deleteAnsweredNoChangesNothing() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->prompter.answers << ui::Answer::No;
    m_f->button("Cmddelete")->click();
    QCOMPARE(DocumentFixture::count("ck_cprk_h"), 1);
    QCOMPARE(m_f->list()->control()->recordCount(), 1);
}

void TestDocumentWindow::failingConfirmKeepsTheChange() {
    m_f->open();
    db::exec(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON ck_cp_hzk BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    m_f->enterDocument("Tab", 3);
    QCOMPARE(m_f->prompter.last().text, databaseFault("disk full"));
    QCOMPARE(m_f->prompter.last().icon, ui::Icon::None);
    QVERIFY(inChangeMode(*m_f));
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
    db::exec("DROP TRIGGER refuse");
    m_f->button("CmdOK")->click();
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(m_f->list()->control()->recordCount(), 1);
    QCOMPARE(m_f->lines()->control()->text("cpmc"), QStringLiteral("Table"));
}

void TestDocumentWindow::unreadableDateIsRefused_data() {
    QTest::addColumn<QString>("date");
    QTest::newRow("no such day") << "13-45-2004";
    QTest::newRow("a time after the date") << "2004-04-19 10:00";
    QTest::newRow("a digit too many") << "2004-04-191";
    QTest::newRow("a five-digit year") << "04-19-20045";
    QTest::newRow("blank") << "";
}

void TestDocumentWindow::unreadableDateIsRefused() {
    QFETCH(QString, date);
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->dateBox()->setText(date);
    m_f->button("CmdOK")->click();
    QCOMPARE(m_f->prompter.last().icon, ui::Icon::Exclamation);
    QVERIFY(inChangeMode(*m_f));
    m_f->dateBox()->setText("4-20-2004");
    m_f->button("CmdOK")->click();
    QCOMPARE(db::query("SELECT djrq FROM ck_cprk_h").text("djrq"), QStringLiteral("2004-04-20"));
}

void TestDocumentWindow::navigationBeepsAtTheEnds() {
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404190001', '2004-04-19'), "
             "('R0404190002', '2004-04-19'), ('R0404190003', '2004-04-19')");
    m_f->open();
    m_f->button("cmdmd")->click();
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190003"));
    m_f->button("cmdnext")->click();
    QCOMPARE(m_f->prompter.beeps, 1);
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190003"));
    m_f->button("cmdxq")->click();
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190002"));
    m_f->button("cmdqd")->click();
    m_f->button("cmdxq")->click();
    QCOMPARE(m_f->prompter.beeps, 2);
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
}

void TestDocumentWindow::emptyListNeitherMovesNorBeeps() {
    m_f->open();
    for (const char* name : {"cmdqd", "cmdxq", "cmdnext", "cmdmd"})
        m_f->button(name)->click();
    QCOMPARE(m_f->prompter.beeps, 0);
    QVERIFY(m_f->prompter.messages.isEmpty());
}

void TestDocumentWindow::pickerFilters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("rows");
    QTest::newRow("part of a name") << "hai" << QString() << 2;
    QTest::newRow("name and size") << "Chair"
                                   << "45" << 1;
    QTest::newRow("typed wildcards act as such") << "C%r" << QString() << 2;
    QTest::newRow("one character wildcard") << "_able" << QString() << 1;
    QTest::newRow("a bracket is a character") << "[a]" << QString() << 0;
    QTest::newRow("no match") << "Sofa" << QString() << 0;
    QTest::newRow("17,000 characters") << QString(17000, u'餐') << QString() << 0;
    QTest::newRow("a size of 17,000 characters") << "Chair" << QString(17000, u'餐') << 0;
}

void TestDocumentWindow::pickerFilters() {
    QFETCH(QString, name);
    QFETCH(QString, size);
    QFETCH(int, rows);
    m_f->open();
    m_f->button("Cmdadd")->click();
    QVERIFY(m_f->picker()->isHidden());
    const auto type = [&](const QString& field, const QString& text) { // as an input method puts it in
        m_f->openCell(0, field)->insert(text);
        m_f->lines()->commitEdit();
    };
    type("cpmc", name);
    QVERIFY(m_f->picker()->isVisible());
    if (!size.isNull())
        type("gg", size);
    QCOMPARE(m_f->picker()->model()->rowCount(), rows);
    QVERIFY(m_f->prompter.messages.isEmpty());
}

void TestDocumentWindow::pickCopiesTheItemAndStamps() {
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->typeCell(0, "cpmc", "Chair");
    m_f->typeCell(0, "sl", "7");
    m_f->pick(1);
    m_f->pick(0);                  // a second pick overwrites the first; the quantity stays
    m_f->typeCell(1, "cpmc", "x"); // the grid moves on to the next line
    QCOMPARE(firstLine(*m_f, "cpbh"), QStringLiteral("P0002"));
    QCOMPARE(firstLine(*m_f, "gg"), QStringLiteral("45*45"));
    QCOMPARE(firstLine(*m_f, "yanse"), QStringLiteral("蓝"));
    QCOMPARE(firstLine(*m_f, "kcsx"), QStringLiteral("50"));
    QCOMPARE(firstLine(*m_f, "sl"), QStringLiteral("7"));
    QCOMPARE(firstLine(*m_f, "rkdh"), QStringLiteral("R0404190001"));
    QCOMPARE(firstLine(*m_f, "ckmc"), QStringLiteral("成品仓库"));
}

void TestDocumentWindow::typedNameIsStampedWithTrimmedValues() {
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->warehouseBox()->setEditText(QStringLiteral(" 二号仓库 "));
    m_f->typeCell(0, "cpmc", "Desk");
    m_f->typeCell(0, "sl", "1");
    m_f->button("CmdOK")->click();
    QCOMPARE(firstLine(*m_f, "rkdh"), QStringLiteral("R0404190001"));
    QCOMPARE(firstLine(*m_f, "ckmc"), QStringLiteral("二号仓库"));
    QCOMPARE(firstLine(*m_f, "cpbh"), QString());
}

void TestDocumentWindow::duplicateNumberIsRefused() {
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404180001', '2004-04-18')");
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->numberBox()->setText("R0404180001");
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(m_f->numberBox(), &focusOut);
    QCOMPARE(m_f->prompter.last().text, QStringLiteral("入库单编码，不能重复，请核对！"));
    QCOMPARE(m_f->prompter.last().icon, ui::Icon::Stop);
    QCOMPARE(m_f->numberBox()->text(), QString());
    m_f->numberBox()->setText(" R0404180001 "); // one number, whatever blanks surround it
    QApplication::sendEvent(m_f->numberBox(), &focusOut);
    QCOMPARE(m_f->prompter.messages.size(), 2);
    QCOMPARE(m_f->numberBox()->text(), QString());
}

void TestDocumentWindow::warehouseChoiceRelabelsTheLines() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->button("Cmdedit")->click();
    const int index = m_f->warehouseBox()->findText("二号仓库");
    QVERIFY(index >= 0);
    m_f->warehouseBox()->setCurrentIndex(index);
    emit m_f->warehouseBox()->activated(index);
    QCOMPARE(m_f->lines()->control()->text("ckmc"), QStringLiteral("二号仓库"));
    m_f->button("CmdOK")->click();
    QCOMPARE(m_f->lines()->control()->text("ckmc"), QStringLiteral("二号仓库"));
}

void TestDocumentWindow::dayChooserListsAnotherDayOnlyInBrowseMode() {
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404090001', '2004-04-09')");
    m_f->open();
    auto* day = m_f->window()->findChild<QDateEdit*>("DTPicker1");
    m_f->button("Cmdadd")->click();
    day->setDate(QDate(2004, 4, 9));
    m_f->button("Cmdcancel")->click();
    QCOMPARE(m_f->list()->control()->recordCount(), 0);
    day->setDate(QDate(2004, 4, 10));
    day->setDate(QDate(2004, 4, 9));
    QCOMPARE(m_f->list()->control()->recordCount(), 1);
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404090001"));
}

void TestDocumentWindow::closeIsRefusedWhileChanging() {
    m_f->open();
    m_f->button("Cmdadd")->click();
    QVERIFY(!m_f->window()->close());
    QVERIFY(m_f->window()->isVisible());
    m_f->button("Cmdcancel")->click();
    QVERIFY(m_f->window()->close());
}

void TestDocumentWindow::abandonChangePostsTheDocumentBack() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->button("Cmdedit")->click();
    m_f->window()->abandonChange();
    QVERIFY(!m_f->window()->isChanging());
    QCOMPARE(DocumentFixture::stock("Table"), 3.0);
}

void TestDocumentWindow::listsOfferWarehousesAndStorekeepers() {
    m_f->open();
    QStringList storekeepers;
    for (int i = 0; i < m_f->storekeeperBox()->count(); ++i)
        storekeepers << m_f->storekeeperBox()->itemText(i);
    storekeepers.sort();
    QCOMPARE(storekeepers, (QStringList{"张三", "王五"}));
    QCOMPARE(m_f->warehouseBox()->count(), 2);
}

void TestDocumentWindow::emptyAddRowStoresNoLine() {
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->typeCell(0, "cpmc", "");
    m_f->button("CmdOK")->click();
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(m_f->list()->control()->recordCount(), 1);
    QCOMPARE(m_f->lines()->control()->recordCount(), 0);
}

void TestDocumentWindow::confirmOfADocumentOfTodayKeepsTheDayListed() {
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404090001', '2004-04-09'), ('R0404090002', "
             "'2004-04-09')");
    db::exec("INSERT INTO ck_cprk_b (rkdh, cpmc, sl, ckmc) VALUES ('R0404090002', 'Chair', 5, '成品仓库')");
    m_f->open();
    m_f->window()->findChild<QDateEdit*>("DTPicker1")->setDate(QDate(2004, 4, 9));
    m_f->enterDocument("Tab", 3);
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404090002")); // the day's last document
    QCOMPARE(m_f->list()->control()->recordCount(), 2);
    QCOMPARE(m_f->lines()->control()->text("cpmc"), QStringLiteral("Chair"));
}

void TestDocumentWindow::failingActionsKeepTheWindowAsItWas_data() {
    QTest::addColumn<FailingAction>("action");
    QTest::newRow("edit") << FailingAction{.button = "Cmdedit", .trigger = "BEFORE UPDATE ON ck_cp_hzk"};
    QTest::newRow("delete") << FailingAction{.button = "Cmddelete", .trigger = "BEFORE DELETE ON ck_cprk_h"};
    QTest::newRow("cancel of an edit")
        << FailingAction{.button = "Cmdcancel",
                         .trigger = "BEFORE UPDATE ON ck_cp_hzk",
                         .changingAfter = true,
                         .asked = {shell::unfinishedChangeQuestion("关闭本窗口")}};
}

void TestDocumentWindow::failingActionsKeepTheWindowAsItWas() {
    QFETCH(FailingAction, action);
    m_f->open();
    m_f->enterDocument("Tab", 3);
    if (action.button == "Cmdcancel")
        m_f->button("Cmdedit")->click();
    db::exec(QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'locked'); END")
                 .arg(action.trigger));
    if (action.button == "Cmddelete")
        m_f->prompter.answers << ui::Answer::Yes;
    m_f->button(qPrintable(action.button))->click();
    const qsizetype asked = action.asked.size();
    const ui::Message failure = m_f->prompter.messages.at(m_f->prompter.messages.size() - 1 - asked);
    QCOMPARE(failure.text, databaseFault("locked"));
    QCOMPARE(failure.icon, ui::Icon::None);
    QCOMPARE(m_f->prompter.texts().mid(m_f->prompter.messages.size() - asked), action.asked);
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
    QCOMPARE(action.changingAfter ? inChangeMode(*m_f) : inBrowseMode(*m_f), true);
}

void TestDocumentWindow::failingWarehouseChoiceKeepsTheTypedLine() {
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->enterLine(0, "Tab", "3");
    db::exec(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON ck_cprk_b BEGIN SELECT RAISE(ABORT, 'locked'); END");
    const int index = m_f->warehouseBox()->findText("二号仓库");
    emit m_f->warehouseBox()->activated(index);
    QCOMPARE(m_f->prompter.last().text, databaseFault("locked"));
    QVERIFY(inChangeMode(*m_f));
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    QCOMPARE(m_f->lines()->control()->text("cpmc"), QStringLiteral("Table"));
}

void TestDocumentWindow::pickerIgnoresOtherCells() {
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->typeCell(0, "gg", "45"); // a size without a name filters nothing
    QVERIFY(m_f->picker()->isHidden());
    m_f->typeCell(0, "cpmc", "Chair");
    m_f->typeCell(0, "sl", "Table"); // not a number: refused in the cell
    QCOMPARE(m_f->picker()->model()->rowCount(), 2);
    QCOMPARE(m_f->lines()->control()->value("sl"), QVariant());
    m_f->typeCell(0, "cpmc", "");
    QCOMPARE(m_f->picker()->model()->rowCount(), 3); // an empty name lists every item
}

// "%" and "_" are wildcards: "%_" lists every named item, and a name that holds them is found by typing
// it.
void TestDocumentWindow::typedWildcardFindsItsOwnItem() {
    db::exec("INSERT INTO yy_bzdj_b (cpbh, cpmc, gg) VALUES ('P0009', '50%_off', '1')");
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->typeCell(0, "cpmc", "%_");
    QCOMPARE(m_f->picker()->model()->rowCount(), 4);
    m_f->typeCell(0, "cpmc", "50%_o");
    QCOMPARE(m_f->picker()->model()->rowCount(), 1);
    QCOMPARE(m_f->picker()->model()->index(0, 0).data().toString(), QStringLiteral("50%_off"));
}

void TestDocumentWindow::editRunsNoDuplicateCheck() {
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404190001', '2004-04-19')");
    m_f->open();
    m_f->button("Cmdedit")->click();
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(m_f->numberBox(), &focusOut);
    QVERIFY(m_f->prompter.messages.isEmpty());
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
}

void TestDocumentWindow::takenNumberIsRefused() {
    // A document re-dated to another day still holds the number today's rule would propose.
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404190001', '2004-04-19'), "
             "('R0404190002', '2004-04-20')");
    m_f->open();
    m_f->button("Cmdadd")->click();
    QVERIFY(m_f->prompter.messages.isEmpty());
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190003"));
    m_f->numberBox()->setText("R0404190002"); // a stored number typed over the proposal is refused at once
    m_f->button("CmdOK")->click();
    QCOMPARE(m_f->prompter.texts(), (QStringList{QStringLiteral("入库单编码，不能重复，请核对！"),
                                                 QStringLiteral("入库单号不能为空！")}));
    QVERIFY(inChangeMode(*m_f));
}

void TestDocumentWindow::linesFollowARetypedNumber() {
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->enterLine(0, "Tab", "3");
    m_f->numberBox()->setText("R0404190009");
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    QCOMPARE(m_f->lines()->control()->text("rkdh"), QStringLiteral("R0404190009"));
    m_f->button("Cmdcancel")->click();
    QCOMPARE(m_f->lines()->control()->recordCount(), 0);
}

void TestDocumentWindow::paddedStoredNumberIsRefused() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    // A blank before or after a stored number names that document: refused, its lines untouched.
    m_f->button("Cmdadd")->click();
    m_f->numberBox()->setText(QStringLiteral(" R0404190001 "));
    m_f->button("CmdOK")->click();
    QCOMPARE(m_f->prompter.texts(), (QStringList{QStringLiteral("入库单编码，不能重复，请核对！"),
                                                 QStringLiteral("入库单号不能为空！")}));
    m_f->button("Cmdcancel")->click();
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
}

void TestDocumentWindow::numberArrivingWithoutAFocusChange_data() {
    QTest::addColumn<ArrivingNumber>("arriving");
    for (const char* how : {"setText", "paste", "input method", "accessibility"}) {
        QTest::addRow("%s, a stored number", how)
            << ArrivingNumber{.how = how,
                              .number = "R0404190001",
                              .shown = "",
                              .linesNumber = "R0404190002",
                              .said = {QStringLiteral("入库单编码，不能重复，请核对！")}};
        QTest::addRow("%s, a new number", how) << ArrivingNumber{
            .how = how, .number = "R0404190009", .shown = "R0404190009", .linesNumber = "R0404190009"};
        QTest::addRow("%s, a new number holding a NUL", how) // dropped as the box takes it
            << ArrivingNumber{.how = how,
                              .number = QString("R040419") + QChar(0) + "0009",
                              .shown = "R0404190009",
                              .linesNumber = "R0404190009"};
    }
}

// However the number arrives, with the focus left in the lines: a stored document's is refused at once,
// the new document's line never lies under it, and the grid shows that line alone.
void TestDocumentWindow::numberArrivingWithoutAFocusChange() {
    QFETCH(ArrivingNumber, arriving);
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->button("Cmdadd")->click();
    m_f->enterLine(0, "Chair", "2");
    QLineEdit* box = m_f->numberBox();
    if (arriving.how == "setText") {
        box->setText(arriving.number);
    } else if (arriving.how == "paste") {
        QGuiApplication::clipboard()->setText(arriving.number);
        box->selectAll();
        box->paste();
    } else if (arriving.how == "input method") {
        box->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(arriving.number);
        QCoreApplication::sendEvent(box, &commit);
    } else {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible);
        accessible->setText(QAccessible::Value, arriving.number);
    }
    QCOMPARE(box->text(), arriving.shown);
    QCOMPARE(m_f->prompter.texts(), arriving.said);
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    QCOMPARE(m_f->lines()->control()->text("cpmc"), QStringLiteral("Chair"));
    QCOMPARE(m_f->lines()->control()->text("rkdh"), arriving.linesNumber);
    m_f->button("Cmdcancel")->click();
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    QCOMPARE(m_f->lines()->control()->text("cpmc"), QStringLiteral("Table"));
}

void TestDocumentWindow::numberTypedKeyByKeyIsCheckedOnLeaving_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the number the new document holds once the box is left
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<bool>("destroyed"); // the window is deleted with the focus still in the box
    QTest::newRow("a stored number") << "R0404190001"
                                     << "" << QStringList{QStringLiteral("入库单编码，不能重复，请核对！")}
                                     << false;
    QTest::newRow("a longer number passing a stored one") << "R04041900012"
                                                          << "R04041900012" << QStringList{} << false;
    QTest::newRow("a stored number, the window deleted") << "R0404190001"
                                                         << "" << QStringList{} << true;
}

// Typed key by key, a number is checked when the clerk leaves the box: on its way it may pass a stored
// number, and no key of it is refused. A window deleted meanwhile checks nothing: the box loses the focus
// as the window is torn down.
void TestDocumentWindow::numberTypedKeyByKeyIsCheckedOnLeaving() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, said);
    QFETCH(bool, destroyed);
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->button("Cmdadd")->click();
    QLineEdit* box = m_f->numberBox();
    m_f->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_f->window()));
    box->setFocus();
    QVERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed);
    QVERIFY(m_f->prompter.messages.isEmpty());
    if (destroyed) {
        delete m_f->window();
        QVERIFY(!m_f->window());
    } else {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &focusOut);
        QCOMPARE(box->text(), shown);
    }
    QCOMPARE(m_f->prompter.texts(), said);
}

void TestDocumentWindow::lineIsDeletedByRowHeaderAndDelete() {
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->enterLine(0, "Tab", "3");
    m_f->enterLine(1, "Chair", "2");
    m_f->button("CmdOK")->click();
    m_f->button("Cmdedit")->click();
    QHeaderView* rows = m_f->lines()->verticalHeader();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(4, rows->sectionViewportPosition(0) + 4));
    QVERIFY(m_f->lines()->selectionModel()->isRowSelected(0, {}));
    QTest::keyClick(m_f->lines(), Qt::Key_Delete);
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    m_f->button("CmdOK")->click(); // the document's lines as stored
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    QCOMPARE(m_f->lines()->control()->text("cpmc"), QStringLiteral("Chair"));
}

void TestDocumentWindow::deleteKeyNeedsAWholeRowInChangeMode() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    QHeaderView* rows = m_f->lines()->verticalHeader();
    const QPoint header(4, rows->sectionViewportPosition(0) + 4);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, header); // browse mode: no selection
    QTest::keyClick(m_f->lines(), Qt::Key_Delete);
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    m_f->button("Cmdedit")->click();
    m_f->lines()->setCurrentIndex(m_f->lines()->cellIndex(0, 1)); // one cell is no line
    QTest::keyClick(m_f->lines(), Qt::Key_Delete);
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    m_f->button("CmdOK")->click(); // the document's lines as stored
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
}

void TestDocumentWindow::numberCellIsNotTypeable() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->button("Cmdedit")->click();
    QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
    QVERIFY(!m_f->openCell(0, "rkdh"));
    QTest::keyClicks(m_f->lines(), "R9");
    m_f->button("CmdOK")->click(); // the document's lines as stored
    QCOMPARE(m_f->lines()->control()->recordCount(), 1);
    QCOMPARE(m_f->lines()->control()->text("rkdh"), QStringLiteral("R0404190001"));
}

void TestDocumentWindow::editAndDeleteActOnlyOnAListedDocument() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->window()->findChild<QDateEdit*>("DTPicker1")->setDate(QDate(2004, 4, 18)); // an empty day
    for (int i = 0; i < 3; ++i) {
        m_f->button("Cmdedit")->click();
        QVERIFY(inBrowseMode(*m_f));
        m_f->button("CmdOK")->click();
    }
    m_f->prompter.answers << ui::Answer::Yes;
    m_f->button("Cmddelete")->click();
    QVERIFY(m_f->prompter.messages.isEmpty()); // nothing to ask about
}

// A missing number is missing input: said with the exclamation, as every required field is.
void TestDocumentWindow::emptyNumberIsRefused_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("said");
    QTest::newRow("empty") << "CK_cprk_Djb"
                           << ""
                           << "入库单号不能为空！";
    QTest::newRow("blanks") << "CK_cprk_Djb"
                            << "   "
                            << "入库单号不能为空！";
    QTest::newRow("an issue's, empty") << "CK_CpCk_DjB"
                                       << ""
                                       << "出库单号不能为空！";
}

void TestDocumentWindow::emptyNumberIsRefused() {
    QFETCH(QString, window);
    QFETCH(QString, number);
    QFETCH(QString, said);
    m_f->open(window);
    m_f->button("Cmdadd")->click();
    m_f->numberBox()->setText(number);
    m_f->enterLine(0, "Tab", "3");
    m_f->button("CmdOK")->click();
    QCOMPARE(m_f->prompter.texts(), QStringList{said});
    QCOMPARE(m_f->prompter.last().title, ui::systemTitle());
    QCOMPARE(m_f->prompter.last().icon, ui::Icon::Exclamation);
    QVERIFY(inChangeMode(*m_f));
}

void TestDocumentWindow::documentHoldsTheLinesUnderItsStoredNumber_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QVariant>("number"); // the header's, as an older or hand-mended file stores it
    QTest::addColumn<QString>("ending");  // "cancel", "kill" (then the start), "confirm", or "refused"
                                          // (then deleted)
    const QList<std::pair<const char*, QVariant>> unconfirmable{
        {"Null", QVariant()}, {"empty", ""}, {"a blank", " "}, {"blanks", "  "}};
    for (const char* window : {"CK_cprk_Djb", "CK_CpCk_DjB"}) {
        for (const char* ending : {"cancel", "kill", "confirm"})
            QTest::addRow("%s, a blank after, %s", window, ending)
                << window << QVariant("R0404190002 ") << ending;
        // A number confirm refuses is refused at edit already: the edit could only be cancelled.
        for (const auto& [name, number] : unconfirmable)
            QTest::addRow("%s, %s, refused", window, name) << window << number << "refused";
    }
}

// Beside the document, lines no header holds: under the empty number, and under the number without its
// blanks. The window and the movement list list, and the window takes out and puts back, or deletes, the
// lines under the stored number alone.
void TestDocumentWindow::documentHoldsTheLinesUnderItsStoredNumber() {
    QFETCH(QString, window);
    QFETCH(QVariant, number);
    QFETCH(QString, ending);
    const documents::DocumentKind& kind = *documents::documentKind(window);
    QList<std::pair<QString, double>> lines;
    if (!number.isNull())
        lines.append({number.toString(), 4});
    if (number != QVariant(""))
        lines.append({QString(""), 2});
    if (const QString trimmed = db::vbTrim(number.toString()); !trimmed.isEmpty())
        lines.append({trimmed, 3});
    plantOlderDocuments(kind, {number}, lines);
    const double held = (number.isNull() ? 0 : 4) * (kind.isReceipt() ? 1 : -1);
    const QStringList unheld = linesNoHeaderHolds(kind);
    m_f->open(window);
    QCOMPARE(shownQuantities(*m_f), number.isNull() ? QStringList() : QStringList{"4"});
    QCOMPARE(movementQuantities(kind), shownQuantities(*m_f));
    QCOMPARE(DocumentFixture::stock("Table"), held);

    m_f->button("Cmdedit")->click();
    if (ending == "refused") {
        QCOMPARE(m_f->prompter.texts(),
                 QStringList{
                     QStringLiteral("这张单据没有%1单号，不能编辑，只能删除。").arg(kind.directionWord())});
        QCOMPARE(m_f->prompter.last().icon, ui::Icon::Stop);
        QVERIFY(inBrowseMode(*m_f));
        QCOMPARE(DocumentFixture::count("open_entries"), 0);
        m_f->prompter.messages.clear();
        m_f->prompter.answers << ui::Answer::Yes;
        m_f->button("Cmddelete")->click();
        QCOMPARE(m_f->prompter.texts(), QStringList{QStringLiteral("是否真的删除当前记录 ？")});
        QCOMPARE(m_f->list()->control()->recordCount(), 0);
        m_f->prompter.messages.clear();
    } else {
        QVERIFY(inChangeMode(*m_f));
        QCOMPARE(shownQuantities(*m_f), QStringList{"4"});
        QCOMPARE(DocumentFixture::stock("Table"), 0.0);
        checkTotals(kind);
    }
    if (ending == "cancel") {
        m_f->button("Cmdcancel")->click();
        QVERIFY(inBrowseMode(*m_f));
    } else if (ending == "confirm") {
        m_f->button("CmdOK")->click();
        QVERIFY(inBrowseMode(*m_f));
    } else if (ending == "kill") {
        const QString said = startAfterAKill(*m_f);
        QVERIFY2(said.contains(QStringLiteral("重新计入库存")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("不属于任何单据")), qPrintable(said));
    }
    QCOMPARE(m_f->prompter.texts(), QStringList());
    QCOMPARE(DocumentFixture::stock("Table"), ending == "refused" ? 0.0 : held);
    QCOMPARE(DocumentFixture::count("open_entries"), 0);
    QCOMPARE(linesNoHeaderHolds(kind), unheld);
    checkTotals(kind);
}

void TestDocumentWindow::newDocumentNeverSharesAStoredNumber_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");  // put into the number box after the new document's first line
    QTest::addColumn<QString>("ending"); // "kill" (then the start), "warehouse, cancel" or "confirm"
    for (const char* window : {"CK_cprk_Djb", "CK_CpCk_DjB"})
        for (const char* typed : {"", "r0404180009"}) // emptied, or a stored number the window empties
            for (const char* ending : {"kill", "warehouse, cancel", "confirm"})
                QTest::addRow("%s, '%s', %s", window, typed, ending) << window << typed << ending;
}

// A stored document under the empty number, as older files hold it: the new document's lines never
// join it, however its number box was emptied and whatever ends the new document.
void TestDocumentWindow::newDocumentNeverSharesAStoredNumber() {
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QString, ending);
    const documents::DocumentKind& kind = *documents::documentKind(window);
    plantOlderDocuments(kind, {"", "R0404180009"}, {{"", 5}, {"R0404180009", 1}});
    const QString storedLines =
        QStringLiteral("SELECT sl, ckmc FROM %1 WHERE %2 = ''").arg(kind.linesTable, kind.numberColumn());
    const double sign = kind.isReceipt() ? 1 : -1;
    m_f->open(window);
    m_f->button("Cmdadd")->click();
    m_f->enterLine(0, "Tab", "3");
    m_f->numberBox()->setText(typed);
    QCOMPARE(m_f->numberBox()->text(), QString());
    QCOMPARE(queryRows(storedLines), QStringList{"5|成品仓库"});
    m_f->prompter.messages.clear();
    double total = 6;
    if (ending == "kill") {
        startAfterAKill(*m_f);
    } else if (ending == "warehouse, cancel") {
        const int index = m_f->warehouseBox()->findText("二号仓库");
        m_f->warehouseBox()->setCurrentIndex(index);
        emit m_f->warehouseBox()->activated(index);
        QCOMPARE(queryRows(storedLines), QStringList{"5|成品仓库"});
        m_f->button("Cmdcancel")->click();
    } else {
        m_f->numberBox()->setText("R0404190007");
        m_f->button("CmdOK")->click();
        QVERIFY(inBrowseMode(*m_f));
        QCOMPARE(shownQuantities(*m_f), QStringList{"3"});
        total += 3;
    }
    QCOMPARE(m_f->prompter.texts(), QStringList());
    QCOMPARE(queryRows(storedLines), QStringList{"5|成品仓库"});
    QCOMPARE(DocumentFixture::stock("Table"), sign * total);
    QCOMPARE(DocumentFixture::count("open_entries"), 0);
    QCOMPARE(linesNoHeaderHolds(kind), QStringList());
    checkTotals(kind);
}

void TestDocumentWindow::failedCancelKeepsTheTypedCell() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->button("Cmdedit")->click();
    QLineEdit* editor = m_f->openCell(0, "sl");
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "7");
    db::exec(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON ck_cp_hzk BEGIN SELECT RAISE(ABORT, 'locked'); END");
    m_f->button("Cmdcancel")->click(); // and No to leaving the window all the same
    QCOMPARE(m_f->prompter.texts(),
             (QStringList{databaseFault("locked"), shell::unfinishedChangeQuestion("关闭本窗口")}));
    QVERIFY(inChangeMode(*m_f));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor = m_f->lines()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("7"));
    db::exec("DROP TRIGGER refuse");
    m_f->button("CmdOK")->click(); // the document's lines as stored
    QCOMPARE(m_f->lines()->control()->value("sl").toDouble(), 7.0);
}

void TestDocumentWindow::failedCancelCanBeLeft_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<ui::Answer>("leave");
    QTest::newRow("a new document, left") << false << ui::Answer::Yes;
    QTest::newRow("an edited document, left") << true << ui::Answer::Yes;
    QTest::newRow("an edited document, kept") << true << ui::Answer::No;
}

// The file turns read-only during an edit, so 取消 fails: one question, and the window can be left.
// The entry stays recorded as open, and the next start finishes it.
void TestDocumentWindow::failedCancelCanBeLeft() {
    QFETCH(bool, edited);
    QFETCH(ui::Answer, leave);
    m_f->open();
    if (edited) {
        m_f->enterDocument("Tab", 3);
        m_f->button("Cmdedit")->click();
    } else {
        m_f->button("Cmdadd")->click();
        m_f->enterLine(0, "Tab", "3");
        m_f->enterLine(1, "Chair", "2");
    }
    db::exec("PRAGMA query_only = ON");
    m_f->prompter.answers << leave;
    m_f->button("Cmdcancel")->click();
    db::exec("PRAGMA query_only = OFF");
    QCOMPARE(m_f->prompter.messages.size(), 2);
    QCOMPARE(m_f->prompter.messages.first().icon, ui::Icon::None); // why it failed
    QCOMPARE(m_f->prompter.last().text, shell::unfinishedChangeQuestion("关闭本窗口"));
    QCOMPARE(m_f->window() && m_f->window()->isVisible(), leave == ui::Answer::No);
    QCOMPARE(DocumentFixture::count("open_entries"), 1);
    if (leave == ui::Answer::No) {
        QVERIFY(inChangeMode(*m_f));
        m_f->button("Cmdcancel")->click();
        QVERIFY(inBrowseMode(*m_f));
    } else {
        QVERIFY(!program::finishOpenEntries(db::Finishing::AtStart).putRight.isEmpty()); // the next start
    }
    QCOMPARE(DocumentFixture::count("open_entries"), 0);
}

void TestDocumentWindow::failingRelistingKeepsTheWindowAsItWas() {
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->enterDocument("Chair", 2);
    ReadRefusal refusal{"ck_cprk_h", "ck_cprk_b"};
    refusal.install();
    m_f->prompter.answers << ui::Answer::Yes;
    m_f->button("Cmddelete")->click();
    QVERIFY2(m_f->prompter.last().text.contains("ck_cprk_b"), qPrintable(m_f->prompter.last().text));
    QCOMPARE(m_f->prompter.last().icon, ui::Icon::None);
    refusal.armed = false;
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190002"));
    QCOMPARE(m_f->list()->control()->recordCount(), 2);
    QCOMPARE(m_f->lines()->control()->text("cpmc"), QStringLiteral("Chair"));
}

void TestDocumentWindow::enterInTheAddRowCommitsOnce() {
    QTest::failOnWarning(QRegularExpression("does not belong to this view"));
    m_f->open();
    m_f->button("Cmdadd")->click();
    grid::BoundGrid* grid = m_f->lines();
    grid->setCurrentIndex(grid->cellIndex(0, kinds::columnOf(grid->columns(), "cpmc")));
    grid->setFocus();
    QTest::keyClick(grid, 'D');
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, "esk");
    QTest::keyClick(editor, Qt::Key_Return); // the editor stores itself on the next turn of the loop
    m_f->button("CmdOK")->click();           // which comes after confirm stored it
    QCoreApplication::processEvents();
    QCOMPARE(DocumentFixture::count("ck_cprk_b"), 1);
    QCOMPARE(storedLine("cpmc"), QStringLiteral("Desk"));
}

// However the clerk leaves a changed line, the blank new row included, it is written then: a cancel of the
// edit keeps it and posts it.
void TestDocumentWindow::leftLineIsWritten_data() {
    leavingRows();
}

void TestDocumentWindow::leftLineIsWritten() {
    QFETCH(int, line);
    QFETCH(QString, how);
    QFETCH(int, target);
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->enterLine(0, "Tab", "2");
    m_f->enterLine(1, "Chair", "2");
    m_f->button("CmdOK")->click();
    m_f->button("Cmdedit")->click();
    QVERIFY(startTyping(m_f->lines(), line, "sl", "11"));
    leaveTyping(m_f->lines(), how, target);
    m_f->button("Cmdcancel")->click(); // the document's lines as stored
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(shownQuantities(*m_f), line == 0 ? (QStringList{"11", "2"}) : (QStringList{"2", "11"}));
}

// A warehouse typed into its box relabels no line however the box is left; one picked from the list, with
// the mouse or the keys, relabels every stored line at once.
void TestDocumentWindow::typedWarehouseRelabelsNothing_data() {
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("lines");
    QTest::newRow("Enter") << "Enter"
                           << "成品仓库";
    QTest::newRow("another box") << "focus"
                                 << "成品仓库";
    QTest::newRow("pick by mouse") << "mouse"
                                   << "二号仓库";
    QTest::newRow("pick by keys") << "keys"
                                  << "二号仓库";
}

void TestDocumentWindow::typedWarehouseRelabelsNothing() {
    QFETCH(QString, leave);
    QFETCH(QString, lines);
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->button("Cmdedit")->click();
    QApplication::setActiveWindow(m_f->window());
    QComboBox* warehouse = m_f->warehouseBox();
    const int item = warehouse->findText("二号仓库");
    warehouse->setFocus();
    warehouse->lineEdit()->selectAll();
    QTest::sendKeyEvent(QTest::Click, warehouse, Qt::Key_unknown, QStringLiteral("二号仓库"), {});
    QCOMPARE(warehouse->currentText(), QStringLiteral("二号仓库"));
    if (leave == "Enter") {
        QTest::keyClick(warehouse, Qt::Key_Return);
        QVERIFY(!warehouse->hasFocus());
    } else if (leave == "focus") {
        m_f->remarkBox()->setFocus();
    } else if (leave == "mouse") {
        clickListItem(warehouse, item);
    } else {
        warehouse->setCurrentIndex(item == 0 ? 1 : item - 1);
        QTest::keyClick(warehouse, item == 0 ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(warehouse->currentText(), QStringLiteral("二号仓库"));
    QCOMPARE(m_f->lines()->control()->text("ckmc"), lines);
    m_f->button("CmdOK")->click(); // the document as stored, in the list of the day
    QCOMPARE(m_f->list()->control()->text("ckmc"), QStringLiteral("二号仓库"));
    QCOMPARE(m_f->lines()->control()->text("ckmc"), lines);
}

// The picker is hidden until a line's name, or the size of a line with a name, is typed, in a 新增 or an
// 编辑; it then shows in the header frame's right part and stays, for another pick, until the change ends.
// At the window's size on a 1440×1024 screen nothing moves meanwhile: the header boxes and the lines grid
// keep their places, the line typed stays in view, and eight catalogue lines show with every column.
void TestDocumentWindow::pickerShowsWithoutMovingAnything_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("change"); // "新增": a new line's name typed; "编辑": a stored line's size
    QTest::newRow("finished-product receipts") << "CK_cprk_Djb"
                                               << "新增";
    QTest::newRow("finished-product receipts, an edit") << "CK_cprk_Djb"
                                                        << "编辑";
    QTest::newRow("semi-finished receipts") << "Ck_BcPRk_DjB"
                                            << "新增";
    QTest::newRow("defective-goods issues") << "Ck_CcPcK_DjB"
                                            << "新增";
    QTest::newRow("defective-goods issues, an edit") << "Ck_CcPcK_DjB"
                                                     << "编辑";
}

void TestDocumentWindow::pickerShowsWithoutMovingAnything() {
    QFETCH(QString, window);
    QFETCH(QString, change);
    for (int i = 1; i <= 9; ++i)
        db::exec("INSERT INTO yy_bzdj_b (cpbh, cplb, cpmc, gg, caizh, yanse, dw, kcsx, kcxx) VALUES "
                 "(?, '办公家具', 'Standing desk', ?, '胡桃木', '胡桃色', '张', '1000', '100')",
                 {QStringLiteral("P%1").arg(i + 10, 4, 10, QChar('0')),
                  QStringLiteral("1%1").arg(i) + "00*800*760"});
    m_f->open(window);
    QWidget* w = m_f->window();
    w->resize(1305, 878);
    QCoreApplication::processEvents();
    const auto placeOf = [w](const QWidget* widget) {
        return QRect(widget->mapTo(w, QPoint()), widget->size());
    };
    grid::BoundGrid* lines = m_f->lines();
    QTableView* picker = m_f->picker();
    // The number box and the lines grid, where they stand.
    const auto places = [&] {
        QCoreApplication::processEvents();
        return QList<QRect>{placeOf(m_f->numberBox()), placeOf(lines)};
    };
    const QList<QRect> browsing = places();
    QVERIFY(!picker->isVisible());

    int typed = 0;
    if (change == "编辑") {
        m_f->enterDocument("Standing", 3);
        m_f->button("Cmdedit")->click();
    } else {
        m_f->button("Cmdadd")->click();
        for (int row = 0; row < 30; ++row)
            m_f->typeCell(row, "dw", "pc"); // lines enough to fill the grid: the one typed next is the last
        typed = lines->control()->recordCount();
    }
    QCOMPARE(places(), browsing);
    QVERIFY(!picker->isVisible()); // until a name or a size is typed
    if (change == "编辑")
        QVERIFY(startTyping(lines, typed, "gg", "00*800")); // under the name the line holds
    else
        QVERIFY(startTyping(lines, typed, "cpmc", "a"));
    QCOMPARE(places(), browsing);
    QVERIFY(picker->isVisible());
    QVERIFY(lines->viewport()->rect().contains(lines->visualRect(lines->currentIndex())));
    int rowsInView = 0;
    for (int row = 0; row < picker->model()->rowCount(); ++row)
        rowsInView += picker->viewport()->rect().contains(picker->visualRect(picker->model()->index(row, 0)));
    QVERIFY2(rowsInView >= 8, qPrintable(QString::number(rowsInView)));
    for (int column = 0; column < picker->model()->columnCount(); ++column) {
        if (picker->isColumnHidden(column))
            continue;
        const QRect cell = picker->visualRect(picker->model()->index(0, column));
        QVERIFY2(picker->viewport()->rect().contains(cell),
                 qPrintable(picker->model()->headerData(column, Qt::Horizontal).toString()));
    }

    lines->commitEdit();
    m_f->pick(1);
    QCOMPARE(places(), browsing);
    QVERIFY(picker->isVisible()); // for another pick into the line
    m_f->typeCell(typed, "sl", "2");
    m_f->button("CmdOK")->click();
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(places(), browsing);
    QVERIFY(!picker->isVisible());
}

QTEST_MAIN(TestDocumentWindow)
void TestDocumentWindow::quantityIsWhatAStockRoomHolds_data() {
    QTest::addColumn<QString>("typed");  // as an input method commits it
    QTest::addColumn<QVariant>("stock"); // invalid: the confirm is refused
    QTest::newRow("full-width digits") << QStringLiteral("１２") << QVariant(12.0);
    QTest::newRow("full-width minus") << QStringLiteral("－３") << QVariant(-3.0);
    QTest::newRow("full-width point") << QStringLiteral("０．５") << QVariant(0.5);
    QTest::newRow("1e9") << QStringLiteral("1000000000") << QVariant();
    QTest::newRow("-1e9") << QStringLiteral("-1000000000") << QVariant();
    QTest::newRow("1e303, pasted") << QString("1" + QString(303, u'0')) << QVariant();
    QTest::newRow("past the largest double, pasted") << QString("1" + QString(309, u'0')) << QVariant();
}

void TestDocumentWindow::quantityIsWhatAStockRoomHolds() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stock);
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->typeCell(0, "cpmc", "Tab");
    m_f->pick(0);
    QLineEdit* cell = m_f->openCell(0, "sl");
    QVERIFY(cell);
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QCoreApplication::sendEvent(cell, &commit);
    m_f->lines()->commitEdit();
    m_f->button("CmdOK")->click();
    if (stock.isValid()) {
        QVERIFY(m_f->prompter.messages.isEmpty());
        QVERIFY(inBrowseMode(*m_f)); // with the document's lines as stored
        QCOMPARE(m_f->lines()->control()->value("sl").toDouble(), stock.toDouble());
        return;
    }
    QCOMPARE(m_f->prompter.messages.size(), 1);
    QVERIFY2(m_f->prompter.last().text.contains(QStringLiteral("超出了库存能记的范围")),
             qPrintable(m_f->prompter.last().text));
    QCOMPARE(m_f->prompter.last().title, ui::systemTitle()); // a refused input, not a failure
    QCOMPARE(m_f->prompter.last().icon, ui::Icon::Exclamation);
    QVERIFY(inChangeMode(*m_f)); // the clerk corrects the quantity
}

// A line whose quantity no stock room can hold is refused wherever it would be written (leaving it for
// another line or the blank new row, confirm, a warehouse choice): the clerk is told and stays on the
// line with the quantity to correct, nothing is stored, and 取消 puts the document back as it was.
void TestDocumentWindow::overRangeLineIsRefusedWhereItIsWritten_data() {
    QTest::addColumn<LeftLine>("left");
    const QString tooMany = "2000000000";
    QTest::newRow("click on the blank new row")
        << LeftLine{.line = 1, .how = "click", .target = 2, .quantity = tooMany};
    QTest::newRow("Down into the blank new row")
        << LeftLine{.line = 1, .how = "Down", .target = 2, .quantity = tooMany};
    QTest::newRow("click on the line above")
        << LeftLine{.line = 1, .how = "click", .target = 0, .quantity = tooMany};
    QTest::newRow("Up to the line above")
        << LeftLine{.line = 1, .how = "Up", .target = 0, .quantity = tooMany};
    QTest::newRow("click on the line below")
        << LeftLine{.line = 0, .how = "click", .target = 1, .quantity = tooMany};
    QTest::newRow("Down to the line below")
        << LeftLine{.line = 0, .how = "Down", .target = 1, .quantity = tooMany};
    QTest::newRow("confirm") << LeftLine{.line = 1, .how = "CmdOK", .target = 1, .quantity = tooMany};
    QTest::newRow("a warehouse chosen")
        << LeftLine{.line = 1, .how = "warehouse", .target = 1, .quantity = tooMany};
    QTest::newRow("one below the lowest")
        << LeftLine{.line = 1, .how = "click", .target = 2, .quantity = "-1000000000"};
    QTest::newRow("310 digits") << LeftLine{
        .line = 1, .how = "click", .target = 2, .quantity = QString("1" + QString(309, u'0'))};
    QTest::newRow("the highest") << LeftLine{
        .line = 1, .how = "click", .target = 2, .quantity = "999999999", .written = true};
    QTest::newRow("the lowest") << LeftLine{
        .line = 0, .how = "Down", .target = 1, .quantity = "-999999999", .written = true};
}

void TestDocumentWindow::overRangeLineIsRefusedWhereItIsWritten() {
    QFETCH(LeftLine, left);
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->enterLine(0, "Tab", "5");
    m_f->enterLine(1, "Chair", "5");
    m_f->button("CmdOK")->click();
    m_f->button("Cmdedit")->click();
    grid::BoundGrid* grid = m_f->lines();
    QVERIFY(startTyping(grid, left.line, "sl", left.quantity));
    if (left.how == "CmdOK") {
        m_f->button("CmdOK")->click();
    } else if (left.how == "warehouse") {
        emit m_f->warehouseBox()->activated(m_f->warehouseBox()->findText("二号仓库"));
    } else {
        tryLeavingTyping(grid, left.how, left.target);
    }
    QStringList stored{"5", "5"};
    if (left.written) {
        QVERIFY(m_f->prompter.messages.isEmpty());
        QCOMPARE(grid->currentIndex().row(), left.target);
        stored[left.line] = left.quantity;
    } else {
        QCOMPARE(m_f->prompter.messages.size(), 1);
        QVERIFY2(m_f->prompter.last().text.contains(QStringLiteral("超出了库存能记的范围")),
                 qPrintable(m_f->prompter.last().text));
        QCOMPARE(m_f->prompter.last().title, ui::systemTitle()); // a refused input, not a failure
        QCOMPARE(m_f->prompter.last().icon, ui::Icon::Exclamation);
        QVERIFY(inChangeMode(*m_f));
        QCOMPARE(grid->currentIndex().row(), left.line);
        QCOMPARE(grid->control()->currentRow(), left.line);
        QCOMPARE(grid->control()->valueAt(left.line, "sl").toDouble(), db::vbVal(left.quantity));
    }
    m_f->button("Cmdcancel")->click(); // the document's lines as stored
    QVERIFY(inBrowseMode(*m_f));
    QCOMPARE(shownQuantities(*m_f), stored);
    QCOMPARE(shownLines(*m_f, "ckmc"), QStringList(2, QStringLiteral("成品仓库")));
}

// A whole text arriving in the quantity cell, however it comes, is taken as the number the clerk means,
// or refused with a message while the cell keeps its quantity; it is never stored as no quantity.
void TestDocumentWindow::wholeTextIntoTheQuantityCell_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored"); // 7, the quantity before: refused
    const QList<std::pair<QString, double>> texts{
        {" 12 ", 12},   {"+5", 5},    {QStringLiteral("１２"), 12},
        {"\t3\r\n", 3}, {"1,000", 7}, {"1e5", 7},
        {"NaN", 7},     {"-", 7},     {QString("1") + QChar(0) + "2", 12}, // a pasted NUL is dropped
    };
    for (const char* how :
         {"paste", "input method", "accessibility of the editor", "accessibility of the cell"}) {
        for (const auto& [text, stored] : texts)
            QTest::addRow("%s, \"%s\"", how, qPrintable(text)) << how << text << stored;
    }
}

void TestDocumentWindow::wholeTextIntoTheQuantityCell() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(double, stored);
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->enterLine(0, "Tab", "7");
    grid::BoundGrid* grid = m_f->lines();
    if (how == "accessibility of the cell") {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(
            0, grid->cellIndex(0, kinds::columnOf(grid->columns(), "sl")).column());
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("7"));
    }
    putIntoCell(*m_f, how, 0, "sl", text);
    QCoreApplication::processEvents(); // a refusal is said once the text has been turned away
    leaveTyping(grid, "click", 1);
    QCOMPARE(db::vbText(grid->control()->valueAt(0, "sl")), db::vbText(stored));
    if (stored != 7) {
        QVERIFY2(m_f->prompter.messages.isEmpty(), qPrintable(m_f->prompter.texts().join(u'\n')));
        return;
    }
    QCOMPARE(m_f->prompter.messages.size(), 1);
    QCOMPARE(
        m_f->prompter.last().text,
        QStringLiteral("“%1”不能作为数量：数量只能由数字组成，可带负号和小数点（例如 -12.5）。数量没有改变。")
            .arg(text));
    QCOMPARE(m_f->prompter.last().title, ui::systemTitle());
    QCOMPARE(m_f->prompter.last().icon, ui::Icon::Exclamation);
}

void TestDocumentWindow::pastedNulNeverReachesAStoredKey_data() {
    QTest::addColumn<QString>("how");
    for (const char* how :
         {"paste", "input method", "accessibility of the editor", "accessibility of the cell"})
        QTest::newRow(how) << how;
}

// Two lines of one item whose colours, pasted, differ only past a NUL: each keeps its colour without the
// NUL, and each posts into a total of its own that the restore's check finds right.
void TestDocumentWindow::pastedNulNeverReachesAStoredKey() {
    QFETCH(QString, how);
    m_f->open();
    m_f->button("Cmdadd")->click();
    grid::BoundGrid* grid = m_f->lines();
    for (int line : {0, 1}) {
        m_f->enterLine(line, "Tab", QString::number(3 + line));
        putIntoCell(*m_f, how, line, "yanse", QString("a") + QChar(0) + (line == 0 ? "b" : "c"));
        leaveTyping(grid, "click", line + 1);
    }
    QCOMPARE(shownLines(*m_f, "yanse"), (QStringList{"ab", "ac"}));
    m_f->button("CmdOK")->click();
    QVERIFY2(m_f->prompter.messages.isEmpty(), qPrintable(m_f->prompter.texts().join(u'\n')));
    QCOMPARE(db::columnValues("SELECT yanse FROM ck_cprk_b ORDER BY id"), (QStringList{"ab", "ac"}));
    QCOMPARE(db::columnValues("SELECT yanse || ' = ' || sl FROM ck_cp_hzk ORDER BY id"),
             (QStringList{"ab = 3.0", "ac = 4.0"}));
    QCOMPARE(restoreRefusal(), QString());
}

// In the browse mode a stored document's lines take no edit, however a cell is set; while changing a
// tool may set a cell of the line the clerk is on, never of another line.
void TestDocumentWindow::storedLineTakesNoEditFromOutsideAChange_data() {
    QTest::addColumn<bool>("changing");
    QTest::addColumn<QString>("how");
    QTest::newRow("the model, browsing") << false << "model";
    QTest::newRow("accessibility, browsing") << false << "accessibility";
    QTest::newRow("the model, another line during an edit") << true << "model";
    QTest::newRow("accessibility, another line during an edit") << true << "accessibility";
}

void TestDocumentWindow::storedLineTakesNoEditFromOutsideAChange() {
    QFETCH(bool, changing);
    QFETCH(QString, how);
    m_f->open();
    m_f->button("Cmdadd")->click();
    m_f->enterLine(0, "Tab", "3");
    m_f->enterLine(1, "Chair", "4");
    m_f->button("CmdOK")->click();
    grid::BoundGrid* grid = m_f->lines();
    if (changing) {
        m_f->button("Cmdedit")->click();
        QVERIFY(startTyping(grid, 1, "sl", "2000000000")); // the line the clerk is on cannot be left
        grid->commitEdit();
        QVERIFY(grid->control()->isPending(1));
    }
    const QModelIndex index = grid->cellIndex(0, kinds::columnOf(grid->columns(), "sl"));
    if (how == "model") {
        QVERIFY(!grid->model()->setData(index, "9"));
    } else {
        QAccessibleInterface* cell =
            QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(0, index.column());
        QVERIFY(cell);
        cell->setText(QAccessible::Value, "9");
    }
    QCOMPARE(grid->control()->valueAt(0, "sl").toDouble(), 3.0);
    QVERIFY(!grid->control()->isPending(0));
    if (changing)
        m_f->button("Cmdcancel")->click();
    m_f->button("Cmdadd")->click();    // lists the lines again, storing a line being written first
    m_f->button("Cmdcancel")->click(); // the document's lines as stored
    QVERIFY2(m_f->prompter.messages.isEmpty(), qPrintable(m_f->prompter.texts().join(u'\n')));
    QCOMPARE(shownQuantities(*m_f), (QStringList{"3", "4"}));
}

// A window that goes while a cell is open, the editor holding the focus (as after a 取消 that failed,
// which gives the typing back), stores nothing into the rows and runs none of its handlers as it goes.
void TestDocumentWindow::windowGoesWithACellOpen_data() {
    QTest::addColumn<bool>("cancelFails");
    QTest::addColumn<bool>("leave");
    QTest::newRow("destroyed while typing") << false << false;
    QTest::newRow("destroyed after a cancel that failed") << true << false;
    QTest::newRow("left after a cancel that failed") << true << true;
}

void TestDocumentWindow::windowGoesWithACellOpen() {
    QFETCH(bool, cancelFails);
    QFETCH(bool, leave);
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->button("Cmdedit")->click();
    m_f->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_f->window()));
    QLineEdit* editor = startTyping(m_f->lines(), 0, "sl", "7");
    QVERIFY(editor);
    editor->setFocus();
    QVERIFY(editor->hasFocus());
    QSignalSpy commits(m_f->lines(), &grid::BoundGrid::columnCommitted);
    if (cancelFails) {
        db::exec(
            "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON ck_cp_hzk BEGIN SELECT RAISE(ABORT, 'locked'); END");
        m_f->prompter.answers << (leave ? ui::Answer::Yes : ui::Answer::No);
        m_f->button("Cmdcancel")->click();
        QCOMPARE(m_f->window()->isHidden(), leave);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!leave) {
            editor = m_f->lines()->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor && editor->hasFocus());
        }
    }
    if (!leave)
        delete m_f->window();
    QVERIFY(!m_f->window());
    QCOMPARE(commits.count(), 0);
    QCOMPARE(storedLine("sl"), QStringLiteral("3"));
}

// A tool working the program from outside (the accessibility interface) can set the text of a box the
// clerk cannot type into. A window that is browsing stores none of it, with the modify right or without:
// moving on leaves the stored documents, their lines and the stock totals as they were.
void TestDocumentWindow::browsingStoresNothingPutIntoTheBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("rightModify");
    QTest::newRow("the number") << "Text1_0" << true;
    QTest::newRow("the number, without the modify right") << "Text1_0" << false;
    QTest::newRow("the date") << "Text1_1" << true;
    QTest::newRow("the remark, without the modify right") << "Text1_2" << false;
    QTest::newRow("the warehouse list's text") << "Combo_1" << true;
    QTest::newRow("the storekeeper list's text") << "Combo_2" << false;
}

void TestDocumentWindow::browsingStoresNothingPutIntoTheBoxes() {
    QFETCH(QString, box);
    QFETCH(bool, rightModify);
    m_f->open();
    m_f->enterDocument("Tab", 3);
    m_f->enterDocument("Chair", 4);
    app::context().rightModify = rightModify;
    m_f->open();
    const auto stored = [] {
        return queryRows("SELECT * FROM ck_cprk_h ORDER BY id") +
               queryRows("SELECT * FROM ck_cprk_b ORDER BY id") +
               queryRows("SELECT * FROM ck_cp_hzk ORDER BY id");
    };
    const QStringList before = stored();
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
    auto* combo = m_f->window()->findChild<QComboBox*>(box);
    QLineEdit* target = combo ? combo->lineEdit() : m_f->window()->findChild<QLineEdit*>(box);
    const QString shown = target->text();
    QAccessible::queryAccessibleInterface(target)->setText(QAccessible::Value, "ZZZ");
    QCOMPARE(target->text(), shown);
    m_f->button("cmdnext")->click();
    m_f->button("cmdxq")->click();
    QCOMPARE(m_f->numberBox()->text(), QStringLiteral("R0404190001"));
    QCOMPARE(stored(), before);
    QVERIFY2(m_f->prompter.messages.isEmpty(), qPrintable(m_f->prompter.texts().join(u'\n')));
}

// The cells of a line that the window fills (shown read-only, or hidden) take no write through the item
// model, however it arrives: an edited document's line stays under its number, with its item and its
// warehouse, and the stock totals stay those of the stored lines.
void TestDocumentWindow::cellsTheWindowFillsTakeNoWrite_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("the number shown") << "CK_cprk_Djb"
                                      << "Tab"
                                      << "rkdh"
                                      << "R0404190001";
    QTest::newRow("the warehouse shown") << "CK_cprk_Djb"
                                         << "Tab"
                                         << "ckmc"
                                         << "二号仓库";
    QTest::newRow("the hidden number") << "CK_YlRk_DjB"
                                       << "Boa"
                                       << "rkdh"
                                       << "L0404190001";
    QTest::newRow("the hidden item code") << "CK_YlRk_DjB"
                                          << "Boa"
                                          << "cpbh"
                                          << "Y9999";
}

void TestDocumentWindow::cellsTheWindowFillsTakeNoWrite() {
    QFETCH(QString, window);
    QFETCH(QString, item);
    QFETCH(QString, field);
    QFETCH(QString, value);
    m_f->open(window);
    m_f->enterDocument(item, 3);
    m_f->enterDocument(item, 4);
    const documents::DocumentKind& kind = m_f->window()->kind();
    const QString totals = posting::stockClass(kind.stockClass).totalsTable;
    const auto stored = [&] {
        return queryRows(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(kind.linesTable)) +
               queryRows(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(totals));
    };
    const QStringList before = stored();
    m_f->button("Cmdedit")->click(); // the second document
    grid::BoundGrid* grid = m_f->lines();
    grid->setCurrentIndex(grid->cellIndex(0, kinds::columnOf(grid->columns(), "sl")));
    const QModelIndex index = grid->cellIndex(0, kinds::columnOf(grid->columns(), field));
    QVERIFY(!(grid->model()->flags(index) & Qt::ItemIsEditable));
    QVERIFY(!grid->model()->setData(index, value));
    QAccessibleInterface* cell =
        QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(0, index.column());
    QVERIFY(cell);
    cell->setText(QAccessible::Value, value);
    QVERIFY(!grid->control()->isPending(0));
    m_f->button("CmdOK")->click();
    QCOMPARE(stored(), before);
}

#include "tst_documentwindow.moc"
