/*
 * Tests the text helpers of db: vbVal, which reads the number at the start of a value, and its
 * UTF-8 twin vbValUtf8, which must agree on every text case; vbTrim; plainNumber, which takes a
 * whole text as a number or gives none; and vbText, which never yields a null string. Each data
 * function pairs inputs with expected results, the main function comparing them row by row.
 */
#include "app/db/statements/vbtext.h"

#include <QtTest>

class TestVbText : public QObject {
    Q_OBJECT
private slots:
    void val_data();
    void val();
    void trim_data();
    void trim();
    void plainNumber_data();
    void plainNumber();
    void textIsNeverNull();
};

void TestVbText::val_data() {
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<double>("expected");
    QTest::newRow("leading number") << QVariant("12abc") << 12.0;
    QTest::newRow("blanks and fraction") << QVariant(" 3.5") << 3.5;
    QTest::newRow("empty") << QVariant("") << 0.0;
    QTest::newRow("null") << QVariant() << 0.0;
    QTest::newRow("no number") << QVariant("abc") << 0.0;
    QTest::newRow("negative") << QVariant("-7 pcs") << -7.0;
    QTest::newRow("exponent") << QVariant("1e3") << 1000.0;
    QTest::newRow("bare e") << QVariant("5e") << 5.0;
    // Leading zeros are dropped: "0041" → 41.
    QTest::newRow("last four of a number") << QVariant("0041") << 41.0;
    // A Chinese input method in full-width mode types these.
    QTest::newRow("full-width digits") << QVariant(QStringLiteral("１２")) << 12.0;
    QTest::newRow("full-width minus") << QVariant(QStringLiteral("－３")) << -3.0;
    QTest::newRow("full-width point") << QVariant(QStringLiteral("０．５")) << 0.5;
    // Ideographic spaces and the blank between digits are skipped, so ＋７ and ８ join to 78 and 箱
    // ends the number.
    QTest::newRow("full-width plus, ideographic space")
        << QVariant(QStringLiteral("\u3000＋７\u3000８箱")) << 78.0;
    QTest::newRow("full-width after ASCII") << QVariant(QStringLiteral("1２.５")) << 12.5;
    // Full-width Ａ ends the number after ３, so the 4 is never read.
    QTest::newRow("other wide characters end the number") << QVariant(QStringLiteral("３Ａ4")) << 3.0;
    QTest::newRow("NaN is no number") << QVariant("NaN") << 0.0;
    // A 1 followed by 309 zeros is 1e309, above the largest double, so the result overflows to
    // infinity.
    QTest::newRow("past the largest double") << QVariant(QString("1" + QString(309, u'0'))) << qInf();
    QTest::newRow("negative, past the largest double") << QVariant("-1e400") << -qInf();
    // Too small for a double, the value underflows to 0.
    QTest::newRow("below the smallest double") << QVariant("1e-400") << 0.0;
    QTest::newRow("plus sign") << QVariant(" +4.25kg") << 4.25;
    QTest::newRow("Chinese after the number") << QVariant(QStringLiteral("12箱")) << 12.0;
    QTest::newRow("a number value") << QVariant(2.5) << 2.5;
    QTest::newRow("blanks inside skipped") << QVariant(" 1 2\t3") << 123.0;
    QTest::newRow("blank after the sign") << QVariant("- 7") << -7.0;
    // D marks an exponent like E: 2 × 10² = 200.
    QTest::newRow("exponent with D") << QVariant("2D2") << 200.0;
    QTest::newRow("hexadecimal") << QVariant("&H1F") << 31.0;
    // Four hex digits are read as a 16-bit signed value, so ffff is -1; five digits, as in 10000
    // below, give a 32-bit result of 65536.
    QTest::newRow("hexadecimal, lower case, 16-bit") << QVariant("&hffff") << -1.0;
    QTest::newRow("hexadecimal, 32-bit") << QVariant("&H10000") << 65536.0;
    // Octal 17 is 1×8 + 7 = 15.
    QTest::newRow("octal") << QVariant("&O17") << 15.0;
    QTest::newRow("no digits after the prefix") << QVariant("&Hxy") << 0.0;
    QTest::newRow("last four of a hand-typed number") << QVariant("0 12") << 12.0;
}

void TestVbText::val() {
    QFETCH(QVariant, input);
    QFETCH(double, expected);
    QCOMPARE(db::vbVal(input), expected);
    // The database's val() reads the same text as UTF-8 and must agree.
    if (input.typeId() == QMetaType::QString) {
        const QByteArray utf8 = input.toString().toUtf8();
        QCOMPARE(db::vbValUtf8(utf8.constData(), utf8.size()), expected);
    }
}

void TestVbText::trim_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks") << "  admin "
                            << "admin";
    // vbTrim strips only ordinary spaces: a tab or an ideographic space at either end is kept.
    QTest::newRow("tab kept") << "\tadmin"
                              << "\tadmin";
    QTest::newRow("ideographic space kept") << QStringLiteral("\u3000张三") << QStringLiteral("\u3000张三");
    // A text of nothing but spaces trims to the empty string.
    QTest::newRow("only blanks") << "   "
                                 << "";
}

void TestVbText::trim() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(db::vbTrim(input), expected);
}

// A whole text as a number cell takes it: the number a clerk means, or nothing when that is in doubt.
void TestVbText::plainNumber_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QVariant>("expected"); // the number as typed; invalid: no number
    const QVariant none;
    QTest::newRow("digits") << "12" << QVariant("12");
    // Surrounding blanks are stripped from the returned text.
    QTest::newRow("blanks around") << " 12 " << QVariant("12");
    QTest::newRow("a spreadsheet cell's tab and line break") << "\t12.5\r\n" << QVariant("12.5");
    QTest::newRow("ideographic space")
        << QStringLiteral("\u3000１２\u3000") << QVariant(QStringLiteral("１２"));
    // A leading plus, ASCII or full-width, is dropped from the result while a minus is kept, and
    // full-width digits come back as typed.
    QTest::newRow("plus sign") << "+5" << QVariant("5");
    QTest::newRow("full-width plus") << QStringLiteral("＋５") << QVariant(QStringLiteral("５"));
    QTest::newRow("minus, point first") << "-.5" << QVariant("-.5");
    QTest::newRow("full-width minus and point")
        << QStringLiteral("－０．５") << QVariant(QStringLiteral("－０．５"));
    // No length or range limit applies: all 310 digits come back unchanged.
    QTest::newRow("310 digits") << QString("1" + QString(309, u'0'))
                                << QVariant(QString("1" + QString(309, u'0')));
    // A blank or empty text gives an empty number text, not none: QVariant("") is valid.
    QTest::newRow("blank") << " \u3000 " << QVariant("");
    QTest::newRow("empty") << "" << QVariant("");
    QTest::newRow("thousands separator") << "1,000" << none;
    QTest::newRow("exponent") << "1e5" << none;
    QTest::newRow("sign alone") << "-" << none;
    QTest::newRow("point alone") << "." << none;
    QTest::newRow("two signs") << "+-5" << none;
    // Unlike vbVal, a blank inside the number makes the whole text none.
    QTest::newRow("blank inside") << "1 2" << none;
    QTest::newRow("two points") << "1.2.3" << none;
    QTest::newRow("a unit after it") << QStringLiteral("12箱") << none;
    QTest::newRow("NaN") << "NaN" << none;
    QTest::newRow("infinity") << "inf" << none;
    QTest::newRow("hexadecimal") << "&H1F" << none;
}

void TestVbText::plainNumber() {
    QFETCH(QString, input);
    QFETCH(QVariant, expected);
    const std::optional<QString> number = db::plainNumber(input);
    // An invalid expected QVariant stands for none, so its validity must match whether a number
    // came back.
    QCOMPARE(number.has_value(), expected.isValid());
    if (number)
        QCOMPARE(*number, expected.toString());
}

void TestVbText::textIsNeverNull() {
    // A null QVariant, a null QString and an empty literal all must give an empty, non-null
    // string.
    for (const QVariant& value : {QVariant(), QVariant(QString()), QVariant(QStringLiteral(""))}) {
        QVERIFY(!db::vbText(value).isNull());
        QCOMPARE(db::vbText(value), QStringLiteral(""));
    }
}

QTEST_GUILESS_MAIN(TestVbText)
#include "tst_vbtext.moc"
