/*
 * Checks that the main window's tools drive the document windows. Tool44 opens the receipt window
 * CK_cprk_Djb through the window registry, and a second click reuses that same window. Tool23
 * exits, and when a document is open for editing it is first put back into stock. Each test builds
 * its own registry and main window on a fresh DocumentFixture.
 */
#include "app/db/statements/sql.h"
#include "app/shell/mainwindow.h"
#include "app/shell/windowregistry.h"
#include "documents/windows/documentwindow.h"
#include "documents/windows/documentwindows.h"
#include "tests/documents/documentfixture.h"
#include "tests/support/offscreenwarnings.h"

#include <QPushButton>
#include <QtTest>

// The document windows as the main window opens and ends them.
class TestDocumentShell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void receiptToolOpensOneWindow();
    void exitWhileEditingPutsTheDocumentBackFirst();
};

// The second Tool44 click must hand back the registered window unchanged and still in its change.
// Cancel ends that change so the window can close.
void TestDocumentShell::receiptToolOpensOneWindow() {
    DocumentFixture f;
    shell::WindowRegistry registry;
    documents::registerDocumentWindows(registry);
    shell::MainWindow main(registry);
    main.toolClick("Tool44");
    auto* window = qobject_cast<documents::DocumentWindow*>(registry.window("CK_cprk_Djb"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), QStringLiteral("产品入库登记"));
    window->findChild<QPushButton*>("Cmdadd")->click();
    main.toolClick("Tool44");
    QCOMPARE(registry.window("CK_cprk_Djb"), window);
    QVERIFY(window->isChanging()); // brought to the front still changing
    window->findChild<QPushButton*>("Cmdcancel")->click();
    window->close();
}

void TestDocumentShell::exitWhileEditingPutsTheDocumentBackFirst() {
    DocumentFixture f;
    shell::WindowRegistry registry;
    documents::registerDocumentWindows(registry);
    shell::MainWindow main(registry);
    db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404190001', '2004-04-19')");
    db::exec("INSERT INTO ck_cprk_b (rkdh, cpmc, sl, ckmc) VALUES ('R0404190001', 'Table', 3, '成品仓库')");
    // The total matches the stored line: 3 of Table in 成品仓库. Pressing Cmdedit takes those 3 out of
    // stock, which is why the stock reads 0.
    db::exec("INSERT INTO ck_cp_hzk (cpbh, cpmc, gg, caizh, yanse, cplb, dw, sl, kcsx, kcxx, ckmc) "
             "VALUES ('', 'Table', '', '', '', '', '', 3, '', '', '成品仓库')");
    main.toolClick("Tool44");
    auto* window = qobject_cast<documents::DocumentWindow*>(registry.window("CK_cprk_Djb"));
    window->findChild<QPushButton*>("Cmdedit")->click();
    QCOMPARE(DocumentFixture::stock("Table"), 0.0);
    // This Yes answers the question Tool23 asks about the unfinished edit. Exit code 0 is then
    // recorded only after the line is posted back, so the stock returns to 3.
    f.prompter.answers << ui::Answer::Yes;
    main.toolClick("Tool23");
    QCOMPARE(f.prompter.exits, QList<int>{0});
    QCOMPARE(DocumentFixture::stock("Table"), 3.0);
    QVERIFY(!window->isChanging());
    window->close();
}

QTEST_MAIN(TestDocumentShell)
#include "tst_documentshell.moc"
