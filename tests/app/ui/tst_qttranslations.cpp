/*
 * Checks that installing Qt's translations makes the standard dialogs speak Chinese. It builds a
 * non-native save dialog and compares its look-in label and its Save button with their zh_CN
 * texts. The test stops at once if installing the translations fails.
 */
#include "app/ui/qttranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void standardDialogsSpeakChinese();
};

void TestQtTranslations::standardDialogsSpeakChinese() {
    QVERIFY2(ui::installQtTranslations(*qApp), "qtbase_zh_CN is missing: install qt6-translations-l10n");

    QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("PDF (*.pdf)"));
    // Qt's widget-based dialog, so its child widgets exist and can be found by object name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn);
    QCOMPARE(lookIn->text(), QStringLiteral("查找范围："));
    const auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons && buttons->button(QDialogButtonBox::Save));
    QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("保存(&S)"));
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
