/*
 * Tests db::DataControl, a record cursor that is also a Qt item model, against a fresh
 * TestDatabase seeded with two sys_jldw rows before each test. init builds the database, then the
 * control with a QAbstractItemModelTester watching it, then queries sys_jldw ordered by jlbh and
 * refreshes. cleanup deletes them in reverse. The tests trace when a pending edit reaches the
 * database: on moving off the row or on updateBatch, and not on refresh, cancelBatch or a refused
 * write. Others check the model side: setData only on the current row, only on editable fields,
 * and with number fields parsed.
 */
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/transaction.h"
#include "tests/support/testdatabase.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

// Reads the database directly, not through the control, so the count shows only what was actually
// written.
int storedUnits(const QString& name) {
    return db::query(QStringLiteral("SELECT * FROM sys_jldw WHERE jldw = ?"), {name}).recordCount();
}

} // namespace

class TestDataControl : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsRowsInOrderWithFirstCurrent();
    void changeIsWrittenWhenMovingOff();
    void changeIsWrittenByTheBatch();
    void appendIsWrittenOnlyByTheBatch();
    void cancelDropsTheAppendAndRestoresChanges();
    void deleteTakesEffectAtOnce();
    void navigationStopsAtTheEnds();
    void failedWriteKeepsTheRowPending_data();
    void failedWriteKeepsTheRowPending();
    void controlThatDoesNotWriteRefusesPendingRows();
    void addRowAppendsWhenTypedIn();
    void modelEditsOnlyTheCurrentRowWhileEditable_data();
    void modelEditsOnlyTheCurrentRowWhileEditable();
    void modelEditsOnlyTheEditableFields();
    void numberFieldTakesTheNumberMeant_data();
    void numberFieldTakesTheNumberMeant();
    void refreshDropsPendingChanges();
    void restoreUndoesWritesOfARolledBackAction();

private:
    TestDatabase* m_database = nullptr;
    db::DataControl* m_control = nullptr;
};

void TestDataControl::init() {
    m_database = new TestDatabase;
    db::exec(QStringLiteral("INSERT INTO sys_jldw (jlbh, jldw) VALUES ('J0002', 'kg'), ('J0001', '件')"));
    m_control = new db::DataControl;
    // Parented to the control, so deleting m_control also deletes the tester; it turns any break
    // of the item-model contract during a test into a QtTest failure.
    new QAbstractItemModelTester(m_control, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 m_control);
    // Ordering by jlbh puts ('J0001', '件') at row 0 even though it was inserted second, which the
    // later tests rely on.
    m_control->setQuery(QStringLiteral("sys_jldw"), {}, {}, QStringLiteral("jlbh"));
    m_control->refresh();
}

void TestDataControl::cleanup() {
    // The control goes first, while the database it reads still exists.
    delete m_control;
    delete m_database;
}

void TestDataControl::readsRowsInOrderWithFirstCurrent() {
    QCOMPARE(m_control->recordCount(), 2);
    QCOMPARE(m_control->currentRow(), 0);
    // The field is named in upper case here and in lower case elsewhere, so field lookup ignores
    // case.
    QCOMPARE(m_control->text("JLBH"), QStringLiteral("J0001"));
    QVERIFY(!m_control->fields().contains("id"));
}

void TestDataControl::changeIsWrittenWhenMovingOff() {
    m_control->setValue("jldw", "个");
    // setValue only marks the row pending.
    QCOMPARE(storedUnits("个"), 0);
    m_control->moveNext();
    QCOMPARE(storedUnits("个"), 1);
    QVERIFY(!m_control->hasPendingChanges());
}

void TestDataControl::changeIsWrittenByTheBatch() {
    m_control->setValue("jldw", "个");
    m_control->updateBatch();
    QCOMPARE(storedUnits("个"), 1);
}

void TestDataControl::appendIsWrittenOnlyByTheBatch() {
    m_control->addNew();
    // addNew appends after the two records and moves onto the new row, so the current row is 2.
    QCOMPARE(m_control->currentRow(), 2);
    m_control->setValue("jlbh", "J0003");
    m_control->setValue("jldw", "箱");
    QCOMPARE(storedUnits("箱"), 0);
    m_control->updateBatch();
    QCOMPARE(storedUnits("箱"), 1);
    // The new row is already stored, so this edit must update it: the table still holds 3 rows
    // afterwards, not 4.
    m_control->setValue("beizhu", "x");
    m_control->updateBatch();
    QCOMPARE(db::query(QStringLiteral("SELECT * FROM sys_jldw")).recordCount(), 3);
}

void TestDataControl::cancelDropsTheAppendAndRestoresChanges() {
    m_control->setValue("jldw", "个");
    m_control->addNew();
    m_control->setValue("jldw", "箱");
    QCOMPARE(storedUnits("个"), 1); // moving to the new row wrote the change
    m_control->setValue("jldw", "盒");
    // Only the unwritten new row and its values are dropped; the 个 edit written by the move stays
    // stored.
    m_control->cancelBatch();
    QCOMPARE(m_control->recordCount(), 2);
    QCOMPARE(storedUnits("箱") + storedUnits("盒"), 0);
}

void TestDataControl::deleteTakesEffectAtOnce() {
    m_control->deleteCurrent();
    QCOMPARE(storedUnits("件"), 0);
    QCOMPARE(m_control->recordCount(), 1);
    QCOMPARE(m_control->text("jldw"), QStringLiteral("kg"));
    m_control->deleteCurrent();
    // With no rows left the control is at eof, and a further delete has nothing to remove and
    // throws.
    QVERIFY(m_control->eof());
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_control->deleteCurrent());
}

void TestDataControl::navigationStopsAtTheEnds() {
    m_control->moveLast();
    m_control->moveNext();
    // Moving past the last record lands on eof at row 2, which equals recordCount.
    QVERIFY(m_control->eof());
    m_control->moveNext();
    // A second moveNext at eof does not go further.
    QCOMPARE(m_control->currentRow(), 2);
    m_control->moveFirst();
    m_control->movePrevious();
    QVERIFY(m_control->bof());
}

// Whether the database or the control's write check refuses the row, it stays pending, nothing written.
void TestDataControl::failedWriteKeepsTheRowPending_data() {
    QTest::addColumn<bool>("byCheck");
    QTest::newRow("the database refuses") << false;
    QTest::newRow("the write check refuses") << true;
}

void TestDataControl::failedWriteKeepsTheRowPending() {
    QFETCH(bool, byCheck);
    if (byCheck)
        m_control->setWriteCheck([this](int row) {
            if (m_control->valueAt(row, "jldw") == QStringLiteral("个"))
                throw db::DbError(QStringLiteral("refused"));
        });
    else
        db::exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON sys_jldw BEGIN SELECT "
                                "RAISE(ABORT, 'refused'); END"));
    // Counts attempted writes: the database path reaches aboutToWrite on both attempts, the check
    // path on neither.
    QSignalSpy written(m_control, &db::DataControl::aboutToWrite);
    m_control->setValue("jldw", "个");
    // The throwing move leaves the control on row 0 rather than moving past the unwritten row.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_control->moveNext());
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_control->updateBatch());
    QCOMPARE(m_control->currentRow(), 0);
    QVERIFY(m_control->isPending(0));
    QCOMPARE(storedUnits("个"), 0);
    QCOMPARE(written.count(), byCheck ? 0 : 2); // a refused row is not even stamped
    if (!byCheck)
        db::exec(QStringLiteral("DROP TRIGGER refuse"));
}

// A record window's records in the browse mode: a row pending however it came to be is refused where it
// would be written, and stays pending with nothing written.
void TestDataControl::controlThatDoesNotWriteRefusesPendingRows() {
    m_control->setWritable(false);
    m_control->setValue("jldw", "个");
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_control->moveNext());
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_control->update());
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_control->updateBatch());
    // addNew would move off the pending row, so it is refused as well.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_control->addNew());
    QCOMPARE(m_control->currentRow(), 0);
    QVERIFY(m_control->isPending(0));
    QCOMPARE(storedUnits("个"), 0);
    m_control->setWritable(true);
    // Once writable again, the same pending row is written by an ordinary move.
    m_control->moveNext();
    QCOMPARE(storedUnits("个"), 1);
}

void TestDataControl::addRowAppendsWhenTypedIn() {
    m_control->setEditable(true);
    // While editable, rowCount has one add row past the records: 2 records + 1 = 3.
    QCOMPARE(m_control->rowCount(), 3);
    m_control->moveTo(2); // the grid moves the control onto the add row
    const int column = m_control->fieldIndex("jldw");
    // Typing into the add row makes it a record, so recordCount becomes 3 and rowCount 4 with a
    // fresh add row, while the control stays on row 2.
    QVERIFY(m_control->setData(m_control->index(2, column), "桶"));
    QCOMPARE(m_control->recordCount(), 3);
    QCOMPARE(m_control->rowCount(), 4);
    QCOMPARE(m_control->currentRow(), 2);
    m_control->moveFirst(); // leaving the new row writes it
    QCOMPARE(storedUnits("桶"), 1);
}

// An edit through the item model (a view's editor, or a tool working the program from outside) takes
// effect only while the control is editable, and only on the row it stands on: it never moves the
// control, which would write the row left.
void TestDataControl::modelEditsOnlyTheCurrentRowWhileEditable_data() {
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("taken");
    QTest::newRow("the current row, editable") << true << 0 << true;
    QTest::newRow("the current row, not editable") << false << 0 << false;
    QTest::newRow("another row") << true << 1 << false;
    // Row 2 is the add row only while editable; standing on row 0, an edit there would have to
    // move the control.
    QTest::newRow("the add row, standing elsewhere") << true << 2 << false;
}

void TestDataControl::modelEditsOnlyTheCurrentRowWhileEditable() {
    QFETCH(bool, editable);
    QFETCH(int, row);
    QFETCH(bool, taken);
    m_control->setEditable(editable);
    // Row 0 is made pending first, so a setData that moved the control would write it; the final
    // query shows nothing was written.
    m_control->setValue("beizhu", "pending");
    const QModelIndex cell = m_control->index(row, m_control->fieldIndex("jldw"));
    QCOMPARE(bool(m_control->flags(cell) & Qt::ItemIsEditable), editable);
    QCOMPARE(m_control->setData(cell, "桶"), taken);
    QCOMPARE(m_control->currentRow(), 0);
    QCOMPARE(m_control->recordCount(), 2);
    // A refused edit leaves the stored value 件 of row 0.
    QCOMPARE(m_control->text("jldw"), taken ? QStringLiteral("桶") : QStringLiteral("件"));
    QVERIFY(m_control->isPending(0));
    QCOMPARE(db::query(QStringLiteral("SELECT * FROM sys_jldw WHERE beizhu = 'pending'")).recordCount(), 0);
}

// A field the grid hides or shows read-only takes no edit through the model, however it arrives.
void TestDataControl::modelEditsOnlyTheEditableFields() {
    m_control->setEditable(true);
    // Names the field in upper case while the index is looked up in lower case, so matching
    // ignores case.
    m_control->setEditableFields({"JLDW"});
    const QModelIndex code = m_control->index(0, m_control->fieldIndex("jlbh"));
    const QModelIndex name = m_control->index(0, m_control->fieldIndex("jldw"));
    QVERIFY(!(m_control->flags(code) & Qt::ItemIsEditable));
    QVERIFY(!m_control->setData(code, "J0009"));
    // Row 2 exists here only because the control is editable; an edit there is refused too and
    // appends nothing.
    QVERIFY(!m_control->setData(m_control->index(2, code.column()), "J0009")); // nor on the add row
    QCOMPARE(m_control->recordCount(), 2);
    // The refused edits did not even mark row 0 pending.
    QVERIFY(!m_control->isPending(0));
    QVERIFY(m_control->flags(name) & Qt::ItemIsEditable);
    QVERIFY(m_control->setData(name, "桶"));
    m_control->updateBatch();
    // The accepted edit landed on row 0, the J0001 record.
    QCOMPARE(db::query(QStringLiteral("SELECT jlbh FROM sys_jldw WHERE jldw = '桶'")).text("jlbh"),
             QStringLiteral("J0001"));
}

// A text set into a number field is read as the number it means, a blank one as none; anything else is
// refused and said, the field keeping its value.
void TestDataControl::numberFieldTakesTheNumberMeant_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QVariant>("value"); // held afterwards
    // " +12 " → 12.0: blanks and the plus sign are dropped and the text is stored as a double.
    QTest::newRow("blanks and a plus sign") << " +12 " << true << QVariant(12.0);
    QTest::newRow("full-width") << QStringLiteral("－０．５") << true << QVariant(-0.5);
    // A blank text is taken and stored as a null value, not 0.
    QTest::newRow("blank") << "  " << true << QVariant();
    // "1,000" is refused, numberRefused fires once, and the field keeps its old value 件 with the
    // row not pending.
    QTest::newRow("thousands separator") << "1,000" << false << QVariant("件");
}

void TestDataControl::numberFieldTakesTheNumberMeant() {
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QFETCH(QVariant, value);
    m_control->setEditable(true);
    // jldw, a text column, is declared a number field so that the stored text shows what the parse
    // produced.
    m_control->setNumberFields({"JLDW"});
    QSignalSpy refused(m_control, &db::DataControl::numberRefused);
    const QModelIndex cell = m_control->index(0, m_control->fieldIndex("jldw"));
    QCOMPARE(m_control->setData(cell, text), taken);
    QCOMPARE(refused.count(), taken ? 0 : 1);
    QCOMPARE(m_control->value("jldw"), value);
    // Checked apart from the value so that a blank must leave the field null.
    QCOMPARE(m_control->value("jldw").isNull(), value.isNull());
    QCOMPARE(m_control->isPending(0), taken);
}

void TestDataControl::refreshDropsPendingChanges() {
    m_control->setValue("jldw", "个");
    // The refresh rereads the table and discards the pending 个 edit, so neither the control nor
    // the database shows it.
    m_control->refresh();
    QCOMPARE(m_control->text("jldw"), QStringLiteral("件"));
    QCOMPARE(storedUnits("个"), 0);
}

void TestDataControl::restoreUndoesWritesOfARolledBackAction() {
    m_control->addNew();
    m_control->setValue("jldw", "箱");
    // Taken while row 2 is still pending and unwritten.
    const db::DataControl::Checkpoint before = m_control->checkpoint();
    {
        // The transaction ends without a commit, so the insert made by updateBatch is undone when
        // it goes out of scope.
        db::Transaction transaction;
        m_control->updateBatch();
    } // rolled back: the row is not stored, so the control must hold it as pending again
    // Puts row 2 back as pending, so the next updateBatch inserts it again and the row is stored
    // once.
    m_control->restore(before);
    QVERIFY(m_control->isPending(2));
    m_control->updateBatch();
    QCOMPARE(storedUnits("箱"), 1);
}

QTEST_MAIN(TestDataControl)
#include "tst_datacontrol.moc"
