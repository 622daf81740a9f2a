/*
 * Checks masterdata::nextCode, which proposes the next code for a letter from the codes already in
 * use. The first cases take plain lists of codes, and the database case reads the codes from table
 * columns of a test database. The list cases are repeated for four letters, so each rule must hold
 * whatever the letter. A last data-driven test checks that the stored code columns of four tables
 * refuse a second code that differs only in case.
 */
#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "masterdata/codenumbering.h"
#include "tests/support/testdatabase.h"

#include <QtTest>

using masterdata::nextCode;

class TestCodeNumbering : public QObject {
    Q_OBJECT
private slots:
    void proposals_data() {
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("expected");
        // Eight cases per letter make 32 rows in all.
        for (const QChar letter : {u'P', u'Y', u'B', u'J'}) {
            const QString l(letter);
            // The row name joins the letter and the case, for example "P empty", so every row name
            // is unique.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s %s", qPrintable(l), name);
            };
            row("empty") << letter << QStringList{} << l + "0001";
            // Order in the list does not matter: the highest number, 41, gives 0042.
            row("after 0041") << letter << QStringList{l + "0009", l + "0041", l + "0010"} << l + "0042";
            // The number grows to five digits instead of wrapping to 0000.
            row("after 9999") << letter << QStringList{l + "9999"} << l + "10000";
            row("past 10000") << letter << QStringList{l + "9999", l + "10000"} << l + "10001";
            // A typed code that sorts above the letter's codes decides nothing.
            row("typed code above") << letter << QStringList{l + "0005", "ZZ9", "KG"} << l + "0006";
            // Codes with a letter among their last four are skipped, so only P0003 counts.
            row("letters in the last four")
                << letter << QStringList{l + "0003", l + "12AB", l + "00X1"} << l + "0004";
            // A lower-case code counts for its upper-case letter, and the proposal comes out in
            // upper case.
            row("lower case letter") << letter << QStringList{l.toLower() + "0007"} << l + "0008";
            row("another letter only") << letter << QStringList{"Q0500"} << l + "0001";
        }
    }

    void proposals() {
        QFETCH(QChar, letter);
        QFETCH(QStringList, codes);
        QFETCH(QString, expected);
        QCOMPARE(nextCode(letter, codes), expected);
    }

    // Codes that live on only in the lines table count, so their lines never join a new item.
    void linesOnlyCodesCount() {
        TestDatabase database;
        db::exec("INSERT INTO yy_bzdj (cpbh) VALUES ('P0003')");
        // Empty and NULL codes are skipped, and the highest usable code is P0050, which gives
        // P0051.
        db::exec("INSERT INTO yy_bzdj_b (cpbh) VALUES ('P0050'), (''), (NULL)");
        QCOMPARE(nextCode(u'P', QList<masterdata::CodeSource>{{"yy_bzdj", "cpbh"}, {"yy_bzdj_b", "cpbh"}}),
                 "P0051");
        // With the lines table left out, its P0050 no longer counts, so the proposal is P0004.
        QCOMPARE(nextCode(u'P', QList<masterdata::CodeSource>{{"yy_bzdj", "cpbh"}}), "P0004");
    }

    // The unique index refuses a second record with a numbered code.
    void storedCodesAreUnique_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("products") << "yy_bzdj"
                                  << "cpbh";
        QTest::newRow("raw materials") << "sys_ylmc_h"
                                       << "cpbh";
        QTest::newRow("departments") << "sys_bmsz"
                                     << "bmbh";
        QTest::newRow("units") << "sys_jldw"
                               << "jlbh";
    }

    void storedCodesAreUnique() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestDatabase database;
        // Table and column are pasted into the text because identifiers cannot be bound as
        // parameters; only the code is bound.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column);
        db::exec(insert, {"X0001"});
        // The second code differs from the first only in case, so the index must compare codes
        // without regard to case.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::exec(insert, {"x0001"}));
    }
};

QTEST_MAIN(TestCodeNumbering)
#include "tst_codenumbering.moc"
