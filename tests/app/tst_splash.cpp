/*
 * Checks that the splash window's resize helpers keep a form's controls in proportion as the form
 * changes size, and that clicking its picture closes it.
 */
#include "app/shell/splashwindow.h"

#include <QtTest>

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void keepsProportions_data();
    void keepsProportions();
    void clickOnThePictureCloses();
};

void TestSplash::keepsProportions_data() {
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    const QSize design(600, 400);
    QTest::newRow("design size") << design << design << QRect(8, 16, 494, 300);
    QTest::newRow("twice as wide") << design << QSize(1200, 400) << QRect(16, 16, 988, 300);
    QTest::newRow("half as high") << design << QSize(600, 200) << QRect(8, 8, 494, 150);
    QTest::newRow("kept at zero width") << QSize(0, 400) << QSize(600, 400) << QRect(8, 16, 494, 300);
}

void TestSplash::keepsProportions() {
    QFETCH(QSize, design);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    shell::SplashWindow splash;
    QWidget form;
    form.resize(design);
    auto* control = new QWidget(&form);
    control->setGeometry(8, 16, 494, 300);
    splash.ResizeInit(&form);
    // The tag's four numbers are fifteen times the control's left, top, width and height in
    // pixels: 8×15 = 120 and 494×15 = 7410.
    QCOMPARE(shell::SplashWindow::tagOf(control), QString("120 240 7410 4500 "));
    form.resize(size);
    splash.ResizeForm(&form);
    // Doubling the width doubles left and width (8→16, 494→988); halving the height halves top and
    // height; a zero design width leaves the control where it was.
    QCOMPARE(control->geometry(), expected);
}

void TestSplash::clickOnThePictureCloses() {
    shell::SplashWindow splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    auto* picture = splash.findChild<QWidget*>("Picture1");
    QCOMPARE(picture->geometry(), QRect(0, 0, 494, 300));
    QTest::mouseClick(picture, Qt::LeftButton);
    QVERIFY(!splash.isVisible());
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
