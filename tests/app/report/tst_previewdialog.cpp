/*
 * Checks the preview dialog over three numbered pages: the paging keys, the fit-to-width zoom,
 * saving to PDF and the print dialog's page range. init builds and shows a fresh dialog for each
 * test and waits until it is active, so that simulated keys reach it. cleanup destroys the dialog
 * before the scripted prompter, which answers the save dialog and records what was proposed and
 * shown. Controls are found by their object names.
 */
#include "app/report/pageset.h"
#include "app/report/previewdialog.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"

#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace report;

namespace {

// Pages of A4, each with its number as its only text.
PageSet numberedPages(int count) {
    // The ratio 16838 / 11906 is what the fit-to-width test checks the shown paper's proportions
    // against.
    PageSet pages(QSize(11906, 16838));
    for (int i = 0; i < count; ++i) {
        PageItem number;
        number.name = QStringLiteral("Number");
        number.rect = QRect(1000, 1000, 2000, 300);
        number.text = QString::number(i + 1);
        pages.addPage().items << number;
    }
    return pages;
}

} // namespace

class TestPreviewDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init();
    void cleanup();
    void pageKeysTurnPagesAndShowTheirTop();
    void fitToWidthFillsTheWindowsWidth();
    void savePdfProposesTheCaptionInTheDocumentsFolder();
    void printDialogOffersOnlyThePagesThatExist();

private:
    std::unique_ptr<ScriptedPrompter> m_prompter;
    PageSet m_pages = numberedPages(3);
    std::unique_ptr<PreviewDialog> m_dialog;
};

void TestPreviewDialog::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    // The caption given here is the name proposed for the PDF.
    m_dialog = std::make_unique<PreviewDialog>(nullptr, QStringLiteral("产品入库单_打印"), m_pages);
    m_dialog->show();
    QApplication::setActiveWindow(m_dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
}

void TestPreviewDialog::cleanup() {
    m_dialog.reset();
    m_prompter.reset();
}

void TestPreviewDialog::pageKeysTurnPagesAndShowTheirTop() {
    auto* scroll = m_dialog->findChild<QScrollArea*>();
    auto* zoom = m_dialog->findChild<QComboBox*>(QStringLiteral("zoom"));
    // At twice the size a page is taller than the view, so there is a scroll range to test.
    zoom->setCurrentIndex(zoom->findData(2.0));
    QScrollBar* vertical = scroll->verticalScrollBar();
    QVERIFY(vertical->maximum() > 0);
    // Scrolled to the bottom first, so the check that the next page opens at its top means
    // something.
    vertical->setValue(vertical->maximum());

    QTest::keyClick(scroll, Qt::Key_PageDown);

    // currentPage counts from 0 while the label counts from 1.
    QCOMPARE(m_dialog->currentPage(), 1);
    QCOMPARE(vertical->value(), 0);
    QCOMPARE(m_dialog->findChild<QLabel*>(QStringLiteral("pageText"))->text(),
             QStringLiteral("第 2 页 / 共 3 页"));
    QTest::keyClick(scroll, Qt::Key_PageDown);
    QTest::keyClick(scroll, Qt::Key_PageDown);
    // The second of these two presses comes on the last page and leaves it there.
    QCOMPARE(m_dialog->currentPage(), 2);
    // The keys turn pages from any control, the zoom list included, which keeps its choice.
    QTest::keyClick(zoom, Qt::Key_PageUp);
    QCOMPARE(m_dialog->currentPage(), 1);
    QCOMPARE(zoom->currentData().toDouble(), 2.0);
}

void TestPreviewDialog::fitToWidthFillsTheWindowsWidth() {
    auto* scroll = m_dialog->findChild<QScrollArea*>();
    auto* zoom = m_dialog->findChild<QComboBox*>(QStringLiteral("zoom"));
    m_dialog->resize(1400, 700);

    zoom->setCurrentIndex(zoom->findText(QStringLiteral("适合宽度")));

    const int paper = scroll->widget()->width();
    const int room = scroll->viewport()->width();
    // The paper may fall short of the view's width by up to 30 pixels but never exceed it.
    QVERIFY2(paper <= room && paper >= room - 30,
             qPrintable(QStringLiteral("%1 in %2").arg(paper).arg(room)));
    // The paper keeps its proportions.
    QVERIFY(qAbs(scroll->widget()->height() - paper * 16838 / 11906) <= 2);
    // It follows the window's width.
    m_dialog->resize(1000, 700);
    QVERIFY(scroll->widget()->width() < paper);
    QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
}

void TestPreviewDialog::savePdfProposesTheCaptionInTheDocumentsFolder() {
    QTemporaryDir dir;
    m_prompter->saveFiles << dir.filePath(QStringLiteral("入库单"));

    m_dialog->findChild<QPushButton*>(QStringLiteral("savePdf"))->click();

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Exactly one proposal: the writable documents folder, the caption and .pdf.
    QCOMPARE(m_prompter->saveProposals, QStringList{documents + QStringLiteral("/产品入库单_打印.pdf")});
    // A name typed without an extension is saved as PDF.
    QFile saved(dir.filePath(QStringLiteral("入库单.pdf")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().startsWith("%PDF"));
    // No message was shown, so the save reported no error.
    QVERIFY(m_prompter->messages.isEmpty());
}

void TestPreviewDialog::printDialogOffersOnlyThePagesThatExist() {
    int minimum = -1;
    int maximum = -1;
    // The print dialog is modal and click() does not return while it is open; this zero-delay
    // timer fires inside its event loop, reads the range and rejects it. If no print dialog is
    // active, both values stay -1 and the checks fail.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog) {
            minimum = dialog->minPage();
            maximum = dialog->maxPage();
            dialog->reject();
        }
    });

    m_dialog->findChild<QPushButton*>(QStringLiteral("print"))->click();

    QCOMPARE(minimum, 1);
    QCOMPARE(maximum, 3);
}

QTEST_MAIN(TestPreviewDialog)
#include "tst_previewdialog.moc"
