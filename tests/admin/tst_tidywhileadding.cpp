/*
 * Checks that a tidy run does not treat lines of a document still being added as orphans. The test
 * opens a document window and the tidy window from one registry, starts a new document and types a
 * line, so that line sits in ck_cprk_b with no header yet in ck_cprk_h. Tidying during entry must
 * be refused with a single prompt and must leave the line. Once the document is confirmed, the
 * tidy completes with one header and the same number of lines.
 */
#include "admin/windows/tidywindow.h"
#include "app/grid/boundgrid.h"
#include "app/shell/windowregistry.h"
#include "documents/windows/documentwindow.h"
#include "documents/windows/documentwindows.h"
#include "tests/documents/documentfixture.h"
#include "tests/support/gridtyping.h"
#include "tests/support/offscreenwarnings.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// A document being added has its lines stored before its header: the tidy must not take them for
// orphans.
class TestTidyWhileAdding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void linesOfADocumentBeingAddedSurvive() {
        DocumentFixture fixture;
        shell::WindowRegistry registry;
        documents::registerDocumentWindows(registry);
        // The factory captures the registry by reference, so every window it opens must be deleted
        // before the registry goes out of scope, as the loop at the end does.
        registry.add("Sys_XTYh", [&registry] { return new admin::TidyWindow(registry); });
        QWidget* document = registry.open("CK_cprk_Djb");
        QWidget* tidy = registry.open("Sys_XTYh");
        QVERIFY(QTest::qWaitForWindowExposed(document));

        document->findChild<QPushButton*>("Cmdadd")->click();
        auto* lines = document->findChild<grid::BoundGrid*>("TDBGrid1");
        // The add appended a row, so the new line is the last row.
        const int row = lines->model()->rowCount() - 1;
        typeIntoCell(lines, row, "cpmc", "Tab");
        auto* picker = document->findChild<QTableView*>("TDBGrid2");
        // Clicking the picker's first row chooses the product for the name typed into the cell.
        emit picker->clicked(picker->model()->index(0, 0));
        typeIntoCell(lines, row, "sl", "3");
        typeIntoCell(lines, row + 1, "cpmc", "Desk"); // the first line is stored when the second begins
        // This is the state the tidy must respect: a stored line whose header does not exist yet.
        QCOMPARE(DocumentFixture::count("ck_cprk_b"), 1);
        QCOMPARE(DocumentFixture::count("ck_cprk_h"), 0);

        // While the document is still in entry, the tidy shows only this prompt and deletes
        // nothing.
        tidy->findChild<QPushButton*>("Command1")->click();
        QCOMPARE(fixture.prompter.texts(),
                 QStringList{"有窗口正在录入或修改数据，请先确认或取消，再进行数据整理。"});
        QCOMPARE(DocumentFixture::count("ck_cprk_b"), 1);

        document->findChild<QPushButton*>("CmdOK")->click();
        // The count is taken after confirming because confirming may store the second line too;
        // the tidy must keep whatever number there is.
        const int stored = DocumentFixture::count("ck_cprk_b");
        tidy->findChild<QPushButton*>("Command1")->click();
        QCOMPARE(tidy->findChild<QLabel*>("L1")->text(), QString("系统优化处理完毕！欢迎使用。"));
        QCOMPARE(DocumentFixture::count("ck_cprk_h"), 1);
        QCOMPARE(DocumentFixture::count("ck_cprk_b"), stored);
        // The stock of 3.0 matches the quantity 3 typed into the line, so the tidy counts that
        // line.
        QCOMPARE(DocumentFixture::stock("Table"), 3.0);
        for (QWidget* window : registry.openWindows())
            delete window;
    }
};

QTEST_MAIN(TestTidyWhileAdding)
#include "tst_tidywhileadding.moc"
