#include "app/db/datacontrol.h"
#include "app/db/sql.h"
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

QTEST_MAIN(TestFieldBinding)
#include "tst_fieldbinding.moc"
