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
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("design size") << QSize(600, 400) << QRect(8, 16, 494, 300);
    QTest::newRow("twice as wide") << QSize(1200, 400) << QRect(16, 16, 988, 300);
    QTest::newRow("half as high") << QSize(600, 200) << QRect(8, 8, 494, 150);
}

void TestSplash::keepsProportions() {
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    shell::SplashWindow splash;
    QWidget form;
    form.resize(600, 400);
    auto* control = new QWidget(&form);
    control->setGeometry(8, 16, 494, 300);
    splash.ResizeInit(&form);
    QCOMPARE(shell::SplashWindow::tagOf(control), QString("120 240 7410 4500 "));
    form.resize(size);
    splash.ResizeForm(&form);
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
