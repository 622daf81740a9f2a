#include "app/db/sql.h"
#include "documents/documentkind.h"
#include "documents/documentnumbering.h"
#include "tests/support/testdatabase.h"

#include <QtTest>

using documents::nextSerial;

class TestDocumentNumbering : public QObject {
    Q_OBJECT
private slots:
    void serial_data();
    void serial();
    void numberOfToday();
    void numberCountsOnlyTodaysHeaders();
    void numberExistsOnAnyDayExactlyAsTyped();
};

void TestDocumentNumbering::serial_data() {
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no document today") << QStringList{} << "0001";
    QTest::newRow("0041") << QStringList{"R0404190040", "R0404190041"} << "0042";
    QTest::newRow("0999") << QStringList{"R0404190999"} << "1000";
    QTest::newRow("9999") << QStringList{"R0404199999"} << "10000";
    QTest::newRow("hand-typed highest") << QStringList{"R0404190007", "XYZ-abcd"} << "0001";
    QTest::newRow("10000 taken") << QStringList{"R04041910000", "R0404199999"} << "10001";
    QTest::newRow("beyond 10000") << QStringList{"R04041910000", "R04041910001", "R0404199999"} << "10002";
}

void TestDocumentNumbering::serial() {
    QFETCH(QStringList, numbers);
    QFETCH(QString, expected);
    QCOMPARE(nextSerial(numbers), expected);
}

void TestDocumentNumbering::numberOfToday() {
    TestDatabase database;
    const documents::DocumentKind& kind = *documents::documentKind("CK_cprk_Djb");
    QCOMPARE(documents::nextDocumentNumber(kind, QDate(2004, 4, 19)), QStringLiteral("R0404190001"));
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404190041', '2004-04-19')");
    QCOMPARE(documents::nextDocumentNumber(kind, QDate(2004, 4, 19)), QStringLiteral("R0404190042"));
}

void TestDocumentNumbering::numberCountsOnlyTodaysHeaders() {
    TestDatabase database;
    const documents::DocumentKind& kind = *documents::documentKind("CK_cprk_Djb");
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404180007', '2004-04-18'), ('R0404190003', "
             "'2004-04-20')");
    QCOMPARE(documents::nextDocumentNumber(kind, QDate(2004, 4, 19)), QStringLiteral("R0404190001"));
}

void TestDocumentNumbering::numberExistsOnAnyDayExactlyAsTyped() {
    TestDatabase database;
    const documents::DocumentKind& kind = *documents::documentKind("CK_cprk_Djb");
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404180001', '2004-04-18')");
    QVERIFY(documents::numberExists(kind, "R0404180001"));
    QVERIFY(!documents::numberExists(kind, " R0404180001"));
    QVERIFY(!documents::numberExists(kind, "R0404190001"));
}

QTEST_GUILESS_MAIN(TestDocumentNumbering)
#include "tst_documentnumbering.moc"
