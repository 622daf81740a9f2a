/*
 * Tests that ui::DialogPrompter keeps a message box and its buttons inside the primary screen's
 * available area, and shows every line of the text, for short and very long messages and
 * questions. A zero-delay timer is queued before ask() is called. Once it fires, it finds the
 * active modal box and records the box's frame, the text of its labels and plain-text views, and
 * the place of the expected button. It then clicks that button, so ask() returns an answer that
 * can be checked.
 */
#include "app/ui/dialogprompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QtTest>

class TestDialogPrompter : public QObject {
    Q_OBJECT
private slots:
    void messageStaysOnTheScreen_data();
    void messageStaysOnTheScreen();
};

void TestDialogPrompter::messageStaysOnTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("question"); // asked Yes or No, and answered No
    // One heading line and 120 entry lines, joined by newlines, so that each line can be looked up
    // on its own afterwards.
    QStringList entries{QStringLiteral(
        "上次运行留下了没有完成的录入（程序没有正常退出，或退出时无法写入数据库），以下已按“取消”恢复：")};
    for (int i = 1; i <= 120; ++i)
        entries << QStringLiteral("产品出库单 C0404190%1：新增的单据没有确认，已删除录入的 2 条明细")
                       .arg(i, 3, 10, QLatin1Char('0'));
    const QString list = entries.join(u'\n');
    QTest::newRow("a short message") << QStringLiteral("数据库备份完毕！") << false;
    QTest::newRow("a short question") << QStringLiteral("是否退出系统？") << true;
    QTest::newRow("a list of many entries") << list << false;
    QTest::newRow("a long question") << list << true;
    QTest::newRow("one long paragraph") << QStringLiteral("库存与单据不符。").repeated(600) << false;
}

// However long its text, a message and its buttons stay on the screen, and every line of it can be read.
void TestDialogPrompter::messageStaysOnTheScreen() {
    QFETCH(QString, text);
    QFETCH(bool, question);
    // The exact button text to click, accelerator mark included: No for a question, so the
    // expected answer is No.
    const QString press = question ? QStringLiteral("否(&N)") : QStringLiteral("确定");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect shown;
    QRect button;
    QString readable;
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        shown = box->frameGeometry();
        for (const QLabel* label : box->findChildren<QLabel*>())
            readable += label->text() + u'\n';
        for (const QPlainTextEdit* scrolling : box->findChildren<QPlainTextEdit*>())
            readable += scrolling->toPlainText();
        for (QAbstractButton* candidate : box->findChildren<QAbstractButton*>()) {
            if (candidate->text() != press || !candidate->isVisible())
                continue;
            button = QRect(candidate->mapToGlobal(QPoint(0, 0)), candidate->size());
            candidate->click();
            pressed = true;
        }
        // Closing the box ends the dialog even when no button matched; pressed stays false and the
        // check below fails.
        if (!pressed)
            box->close();
    });
    ui::DialogPrompter prompter;
    const ui::Message message{ui::systemTitle(), text, question ? ui::Icon::Question : ui::Icon::Information,
                              question ? ui::Buttons::YesNo : ui::Buttons::Ok};
    QCOMPARE(prompter.ask(nullptr, message), question ? ui::Answer::No : ui::Answer::Ok);
    QVERIFY(pressed);
    QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(shown.x())
                                                    .arg(shown.y())
                                                    .arg(shown.width())
                                                    .arg(shown.height())));
    QVERIFY(screen.contains(button));
    // Each line must turn up in some label or scrolling text, however the box splits it.
    for (const QString& line : text.split(u'\n'))
        QVERIFY2(readable.contains(line), qPrintable(line));
}

QTEST_MAIN(TestDialogPrompter)
#include "tst_dialogprompter.moc"
