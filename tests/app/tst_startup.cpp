#include "app/appcontext.h"
#include "app/db/database.h"
#include "app/db/databaselock.h"
#include "app/db/sql.h"
#include "app/shell/companyvalues.h"
#include "app/shell/mainwindow.h"
#include "app/shell/startup.h"
#include "app/shell/windowregistry.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init() { app::context() = {}; }
    void companyValues_data();
    void companyValues();
    void missingDatabaseEndsWithAMessageNamingTheFile();
    void logInRunsOverTheShownMainWindow();
    void secondProgramOnTheFileEndsBeforeItsLogIn();
};

using Row = QVariantList; // yymc, jybm, yydz, phone, fax, http

void TestStartup::companyValues_data() {
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QStringList>("expected");
    const QVariant null;
    QTest::newRow("no row") << QList<Row>{} << QStringList{"", "", "", "", "", ""};
    QTest::newRow("all set") << QList<Row>{{"厂", "Works", "路", "123", "456", "w.cn"}}
                             << QStringList{"厂", "Works", "路", "123", "456", "w.cn"};
    QTest::newRow("all null") << QList<Row>{{null, null, null, null, null, null}}
                              << QStringList{" ", "", "", "", " ", ""};
    QTest::newRow("empty texts stay empty")
        << QList<Row>{{"", "", "", "", "", ""}} << QStringList{"", "", "", "", "", ""};
    QTest::newRow("first of several")
        << QList<Row>{{"一厂", null, null, null, null, null}, {"二厂", "b", "c", "d", "e", "f"}}
        << QStringList{"一厂", "", "", "", " ", ""};
}

void TestStartup::companyValues() {
    QFETCH(QList<Row>, rows);
    QFETCH(QStringList, expected);
    TestDatabase database;
    for (const Row& row : rows)
        db::exec("INSERT INTO sys_gsmc (yymc, jybm, yydz, phone, fax, http) VALUES (?, ?, ?, ?, ?, ?)", row);
    app::AppContext& context = app::context();
    shell::readCompanyValues(context);
    QCOMPARE((QStringList{context.companyName, context.companyEname, context.companyAddr,
                          context.companyPhone, context.companyFax, context.companyWeb}),
             expected);
}

void TestStartup::missingDatabaseEndsWithAMessageNamingTheFile() {
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    bool loggedIn = false;
    shell::WindowRegistry registry;
    shell::Startup startup(registry, {dir.filePath("data_link.mdb"), 0,
                                      [&](shell::MainWindow&) {
                                          loggedIn = true;
                                          return true;
                                      },
                                      nullptr});
    QVERIFY(!startup.run());
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY(prompter.last().text.contains("data_link.mdb"));
    QCOMPARE(prompter.last().icon, ui::Icon::None);
    QCOMPARE(prompter.exits, QList<int>{1});
    QVERIFY(!loggedIn);
    QVERIFY(!startup.mainWindow());
    QVERIFY(!QFile::exists(dir.filePath("data_link.mdb")));
}

void TestStartup::logInRunsOverTheShownMainWindow() {
    ScriptedPrompter prompter;
    TestDatabase database;
    db::exec("INSERT INTO sys_gsmc (yymc) VALUES (?)", {"木器厂"});
    db::Database::close();
    shell::WindowRegistry registry;
    bool splashShown = true;
    shell::Startup startup(registry, {database.path(), 0,
                                      [&](shell::MainWindow& main) {
                                          splashShown = false;
                                          for (QWidget* widget : QApplication::topLevelWidgets())
                                              splashShown |=
                                                  widget->objectName() == "frmSplash" && widget->isVisible();
                                          return main.isVisible() && app::context().companyName == "木器厂";
                                      },
                                      nullptr});
    QVERIFY(startup.run());
    QVERIFY(!splashShown);
    QVERIFY(db::Database::isOpen());
    QVERIFY(prompter.messages.isEmpty());
}

// Another program holds the file's lock (an open file of its own, as another process would have it).
void TestStartup::secondProgramOnTheFileEndsBeforeItsLogIn() {
    ScriptedPrompter prompter;
    TestDatabase database;
    db::Database::close();
    const int other = ::open(QFile::encodeName(db::DatabaseLock::lockPath(database.path())).constData(),
                             O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
    shell::WindowRegistry registry;
    int logIns = 0;
    shell::Startup startup(registry, {database.path(), 0,
                                      [&](shell::MainWindow&) {
                                          ++logIns;
                                          return true;
                                      },
                                      nullptr});
    QVERIFY(!startup.run());
    QCOMPARE(logIns, 0);
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.last().text.contains(QStringLiteral("正由另一个程序使用")),
             qPrintable(prompter.last().text));
    QVERIFY(prompter.last().text.contains("data_link.mdb"));
    QCOMPARE(prompter.exits, QList<int>{1});
    QVERIFY(!db::Database::isOpen());

    ::close(other); // that program has ended
    QVERIFY(shell::Startup(registry, {database.path(), 0,
                                      [&](shell::MainWindow&) {
                                          ++logIns;
                                          return true;
                                      },
                                      nullptr})
                .run());
    QCOMPARE(logIns, 1);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
