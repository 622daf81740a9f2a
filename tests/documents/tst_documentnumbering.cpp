/*
 * Checks the document numbering in two layers. The first test drives nextSerial on plain lists of
 * stored numbers and shows how the four-digit serial is read from the tail of a number and
 * advanced. The other tests run against a fresh TestDatabase each and insert header rows into
 * ck_cprk_h. nextDocumentNumber must count only headers dated the given day, then step over any
 * number already stored under another date. numberExists must match a number on any day, exactly
 * as typed.
 */
#include "app/db/statements/sql.h"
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
    void proposalStepsOverStoredNumbers_data();
    void proposalStepsOverStoredNumbers();
    void numberExistsOnAnyDayExactlyAsTyped();
};

// Each row pairs the stored numbers of a day with the serial expected next; the serial keeps at
// least four digits and grows a fifth past 9999.
void TestDocumentNumbering::serial_data() {
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no document today") << QStringList{} << "0001";
    QTest::newRow("0041") << QStringList{"R0404190040", "R0404190041"} << "0042";
    QTest::newRow("0999") << QStringList{"R0404190999"} << "1000";
    QTest::newRow("9999") << QStringList{"R0404199999"} << "10000";
    // "XYZ-abcd" sorts above the R numbers and its tail is no number, so counting restarts at 0001
    // instead of following 0007.
    QTest::newRow("hand-typed highest") << QStringList{"R0404190007", "XYZ-abcd"} << "0001";
    // The blank inside "00 7" is passed over, so the tail reads as 7 and the next serial is 0008.
    QTest::newRow("blanks inside the last four") << QStringList{"R04041900 7"} << "0008";
    // The tail "&H1F" is read as hexadecimal 1F, that is 31, so the next serial is 0032.
    QTest::newRow("hexadecimal last four") << QStringList{"X-&H1F"} << "0032";
}

void TestDocumentNumbering::serial() {
    QFETCH(QStringList, numbers);
    QFETCH(QString, expected);
    QCOMPARE(nextSerial(numbers), expected);
}

void TestDocumentNumbering::numberOfToday() {
    TestDatabase database;
    const documents::DocumentKind& kind = *documents::documentKind("CK_cprk_Djb");
    // With no header that day the number is the kind's letter R, the date as 040419 and serial
    // 0001.
    QCOMPARE(documents::nextDocumentNumber(kind, QDate(2004, 4, 19)), QStringLiteral("R0404190001"));
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404190041', '2004-04-19')");
    QCOMPARE(documents::nextDocumentNumber(kind, QDate(2004, 4, 19)), QStringLiteral("R0404190042"));
}

void TestDocumentNumbering::numberCountsOnlyTodaysHeaders() {
    TestDatabase database;
    const documents::DocumentKind& kind = *documents::documentKind("CK_cprk_Djb");
    // Neither header is dated the 19th, although the second carries a number of the 19th, so
    // counting starts over; 0001 itself is free, so it is proposed.
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404180007', '2004-04-18'), ('R0404190003', "
             "'2004-04-20')");
    QCOMPARE(documents::nextDocumentNumber(kind, QDate(2004, 4, 19)), QStringLiteral("R0404190001"));
}

void TestDocumentNumbering::proposalStepsOverStoredNumbers_data() {
    QTest::addColumn<QStringList>("today");
    QTest::addColumn<QStringList>("otherDays");
    QTest::addColumn<QString>("expected");
    // Each row names numbers stored under the 19th and under the 20th; the proposal from the
    // 19th's headers is raised until it hits no stored number.
    QTest::newRow("taken by a re-dated document")
        << QStringList{"R0404190001"} << QStringList{"R0404190002"} << "R0404190003";
    QTest::newRow("first of the day taken")
        << QStringList{} << QStringList{"R0404190001", "R0404190002"} << "R0404190003";
    // The highest text is R0404199999 because '9' sorts above '1', so 9999 + 1 gives 10000; that
    // is taken, so 10001 follows.
    QTest::newRow("10000 taken") << QStringList{"R04041910000", "R0404199999"} << QStringList{}
                                 << "R04041910001";
    QTest::newRow("beyond 10000") << QStringList{"R04041910000", "R04041910001", "R0404199999"}
                                  << QStringList{} << "R04041910002";
}

void TestDocumentNumbering::proposalStepsOverStoredNumbers() {
    QFETCH(QStringList, today);
    QFETCH(QStringList, otherDays);
    QFETCH(QString, expected);
    TestDatabase database;
    // Bound parameters keep each number as typed, blanks and case included.
    for (const QString& number : today)
        db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES (?, '2004-04-19')", {number});
    for (const QString& number : otherDays)
        db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES (?, '2004-04-20')", {number});
    const documents::DocumentKind& kind = *documents::documentKind("CK_cprk_Djb");
    QCOMPARE(documents::nextDocumentNumber(kind, QDate(2004, 4, 19)), expected);
}

void TestDocumentNumbering::numberExistsOnAnyDayExactlyAsTyped() {
    TestDatabase database;
    const documents::DocumentKind& kind = *documents::documentKind("CK_cprk_Djb");
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404180001', '2004-04-18')");
    QVERIFY(documents::numberExists(kind, "R0404180001"));
    // A leading blank makes another number: no trimming is done before the comparison.
    QVERIFY(!documents::numberExists(kind, " R0404180001"));
    QVERIFY(!documents::numberExists(kind, "R0404190001"));
}

QTEST_GUILESS_MAIN(TestDocumentNumbering)
#include "tst_documentnumbering.moc"
