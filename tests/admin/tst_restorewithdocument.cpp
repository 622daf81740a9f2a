#include "admin/windows/backuprestorewindow.h"
#include "app/shell/windowregistry.h"
#include "documents/windows/documentwindow.h"
#include "tests/documents/documentfixture.h"
#include "tests/support/offscreenwarnings.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Backup and restore with a document window open: both wait while a document is edited, and after a
// restore the window, whose rows belong to the replaced file, is gone.
class TestRestoreWithDocument : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void backupAndRestoreWaitForAnEditAndRestoreClosesTheWindow() {
        DocumentFixture fixture;
        shell::WindowRegistry registry;
        registry.add("CK_cprk_Djb", [&fixture] { return fixture.open(); });
        registry.add("sYS_ReS_BaK", [&registry] { return new admin::BackupRestoreWindow(registry, {}); });
        QTemporaryDir dir;
        const QString before = dir.filePath("before.mdb");
        QPointer<admin::BackupRestoreWindow> restoreWindow =
            static_cast<admin::BackupRestoreWindow*>(registry.open("sYS_ReS_BaK"));
        fixture.prompter.saveFiles << before;
        restoreWindow->backup();

        QPointer<QWidget> document = registry.open("CK_cprk_Djb");
        fixture.enterDocument("Table", 3);
        QCOMPARE(DocumentFixture::count("ck_cprk_h"), 1);
        QCOMPARE(DocumentFixture::stock("Table"), 3.0);

        // Being edited, the document is out of the stock totals: no copy may keep it that way.
        fixture.button("Cmdedit")->click();
        QCOMPARE(DocumentFixture::stock("Table"), 0.0);
        fixture.prompter.saveFiles << dir.filePath("during.mdb");
        restoreWindow->backup();
        QCOMPARE(fixture.prompter.last().text,
                 QString("有窗口正在录入或修改数据，请先确认或取消，再备份数据库。"));
        QVERIFY(!QFile::exists(dir.filePath("during.mdb")));
        fixture.prompter.saveFiles.clear();

        fixture.prompter.openFiles << before;
        restoreWindow->restore();
        QCOMPARE(fixture.prompter.last().text,
                 QString("有窗口正在录入或修改数据，请先确认或取消，再恢复数据库。"));
        QVERIFY(document);
        QCOMPARE(fixture.prompter.openFiles, QStringList{before}); // no file was asked for

        fixture.button("Cmdcancel")->click();
        QCOMPARE(DocumentFixture::stock("Table"), 3.0);
        restoreWindow->restore();
        QCOMPARE(fixture.prompter.last().text, QString("数据库恢复完毕！"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!document);
        QCOMPARE(registry.openWindows(), QList<QWidget*>{restoreWindow.data()});
        QCOMPARE(DocumentFixture::count("ck_cprk_h"), 0);
        QCOMPARE(DocumentFixture::count("ck_cprk_b"), 0);
        QCOMPARE(DocumentFixture::stock("Table"), 0.0);

        // Opened again, the window works on the restored file.
        registry.open("CK_cprk_Djb");
        fixture.enterDocument("Chair", 2);
        QCOMPARE(DocumentFixture::count("ck_cprk_h"), 1);
        QCOMPARE(DocumentFixture::stock("Chair"), 2.0);
        for (QWidget* window : registry.openWindows())
            delete window;
    }
};

QTEST_MAIN(TestRestoreWithDocument)
#include "tst_restorewithdocument.moc"
