#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/grid/fieldbinding.h"
#include "tests/support/testdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

class TestFieldBinding : public QObject {
    Q_OBJECT
private slots:
    void widgetsFollowTheCurrentRowAndWriteBack();
    void checkBoxReadsAndWritesTrueAndFalse();
    void onlyWhatAClerkCouldTypeIsStored_data();
    void onlyWhatAClerkCouldTypeIsStored();
};

void TestFieldBinding::widgetsFollowTheCurrentRowAndWriteBack() {
    TestDatabase database;
    db::exec("INSERT INTO sys_jldw (jlbh, jldw) VALUES ('J0001', '件'), ('J0002', NULL)");
    db::DataControl control;
    control.setQuery("sys_jldw", "jlbh LIKE 'J%'", {}, "jlbh");
    control.refresh();
    QLineEdit code;
    QComboBox name;
    name.setEditable(true);
    grid::FieldBinding::bind(&control, "jlbh", &code);
    grid::FieldBinding::bind(&control, "jldw", &name);
    QCOMPARE(code.text(), QStringLiteral("J0001"));
    QCOMPARE(name.currentText(), QStringLiteral("件"));
    control.moveNext();
    QCOMPARE(name.currentText(), QString()); // Null shows empty and showing it is no change
    QVERIFY(!control.hasPendingChanges());
    name.setEditText(QStringLiteral("箱")); // code sets a bound box: the row changes
    QCOMPARE(control.value("jldw").toString(), QStringLiteral("箱"));
    control.moveFirst();
    QCOMPARE(db::query("SELECT jldw FROM sys_jldw WHERE jlbh = 'J0002'").text("jldw"), QStringLiteral("箱"));
    QCOMPARE(code.text(), QStringLiteral("J0001"));
}

void TestFieldBinding::checkBoxReadsAndWritesTrueAndFalse() {
    TestDatabase database;
    db::exec("UPDATE hn_pass SET t26 = ' True '");
    db::DataControl control;
    control.setQuery("hn_pass");
    control.refresh();
    QCheckBox box;
    grid::FieldBinding::bind(&control, "t26", &box);
    QVERIFY(box.isChecked()); // read as text and trimmed
    box.setChecked(false);
    control.updateBatch();
    QCOMPARE(db::query("SELECT t26 FROM hn_pass").text("t26"), QStringLiteral("False"));
    box.setChecked(true);
    control.updateBatch();
    QCOMPARE(db::query("SELECT t26 FROM hn_pass").text("t26"), QStringLiteral("True"));
}

// A tool working the program from outside can set the text of a box the clerk cannot type into (read-
// only, disabled, or a combo box's line edit with the box disabled): the row takes nothing and the box
// shows its value again. A box open to the clerk over a control that does not write (a record window
// in the browse mode) shows the change and stores nothing.
void TestFieldBinding::onlyWhatAClerkCouldTypeIsStored_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("typed"); // set into a line edit or combo box
    QTest::addColumn<QString>("kept");  // what the box shows and the row takes of it
    QTest::newRow("open line edit") << "line" << false << true << true << true << true << ""
                                    << "";
    QTest::newRow("read-only line edit") << "line" << true << true << true << false << false << ""
                                         << "";
    QTest::newRow("disabled line edit") << "line" << false << false << true << false << false << ""
                                        << "";
    QTest::newRow("disabled combo box") << "combo" << false << false << true << false << false << ""
                                        << "";
    QTest::newRow("disabled check box") << "check" << false << false << true << false << false << ""
                                        << "";
    QTest::newRow("open line edit, control not writing")
        << "line" << false << true << false << false << true << ""
        << "";
    QTest::newRow("open combo box, control not writing")
        << "combo" << false << true << false << false << true << ""
        << "";
    // A pasted NUL is dropped: SQLite's case-blind comparison would stop at it.
    const QString pasted = QString("a") + QChar(0) + "b";
    QTest::newRow("open line edit, a NUL pasted")
        << "line" << false << true << true << true << true << pasted << "ab";
    QTest::newRow("open combo box, a NUL pasted")
        << "combo" << false << true << true << true << true << pasted << "ab";
}

void TestFieldBinding::onlyWhatAClerkCouldTypeIsStored() {
    QFETCH(QString, box);
    QFETCH(bool, readOnly);
    QFETCH(bool, enabled);
    QFETCH(bool, writable);
    QFETCH(bool, stored);
    QFETCH(bool, shown);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TestDatabase database;
    db::DataControl control;
    control.setQuery("hn_pass");
    control.refresh();
    control.setWritable(writable);
    QLineEdit line;
    QComboBox combo;
    combo.setEditable(true);
    QCheckBox check;
    QWidget* widget = box == u"line"    ? static_cast<QWidget*>(&line)
                      : box == u"combo" ? static_cast<QWidget*>(&combo)
                                        : static_cast<QWidget*>(&check);
    const QString field = box == u"check" ? "t26" : "name";
    if (box == u"line")
        grid::FieldBinding::bind(&control, field, &line);
    else if (box == u"combo")
        grid::FieldBinding::bind(&control, field, &combo);
    else
        grid::FieldBinding::bind(&control, field, &check);
    line.setReadOnly(readOnly);
    widget->setEnabled(enabled);
    const QString before = control.text(field);
    const QString after = box == u"check" ? "False" : kept;
    // As the accessibility interface or a paste sets them.
    if (box == u"line")
        line.setText(typed);
    else if (box == u"combo")
        combo.lineEdit()->setText(typed);
    else
        check.setChecked(false);
    const QString showing = box == u"line"    ? line.text()
                            : box == u"combo" ? combo.currentText()
                                              : QString(check.isChecked() ? "True" : "False");
    QCOMPARE(showing, shown ? after : before);
    QCOMPARE(control.isPending(0), stored);
    control.setWritable(true);
    control.updateBatch();
    QCOMPARE(db::query("SELECT * FROM hn_pass").text(field), stored ? after : before);
}

QTEST_MAIN(TestFieldBinding)
#include "tst_fieldbinding.moc"
