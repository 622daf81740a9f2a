#include "app/db/database.h"
#include "app/db/sql.h"
#include "login/autocopy.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class TestAutoCopy : public QObject {
    Q_OBJECT
private slots:
    void target_data();
    void target();
};

// In the paths below, %DIR% stands for a scratch folder in the program's folder, %REL% for the same
// folder named relative to the program's folder, %DB% for the database file itself and %LINK% for a link
// to it. The scratch folder holds a clerk's file, notes.txt, and a named pipe, which no copy may replace.
void TestAutoCopy::target_data() {
    QTest::addColumn<QVariantList>("paths"); // s_path of each settings row, in order
    QTest::addColumn<QString>("expected");   // the copy made, or empty
    QTest::addColumn<bool>("attempted");     // whether a target counts as set

    QTest::newRow("no row") << QVariantList{} << QString() << false;
    QTest::newRow("null") << QVariantList{QVariant()} << QString() << false;
    QTest::newRow("blanks") << QVariantList{"    "} << QString() << false;
    QTest::newRow("valid") << QVariantList{"%DIR%/copy.mdb"} << "%DIR%/copy.mdb" << true;
    QTest::newRow("blanks around a valid path")
        << QVariantList{"  %DIR%/copy.mdb  "} << "%DIR%/copy.mdb" << true;
    QTest::newRow("missing folder") << QVariantList{"%DIR%/none/copy.mdb"} << QString() << true;
    QTest::newRow("relative path") << QVariantList{"%REL%/copy.mdb"} << "%DIR%/copy.mdb" << true;
    QTest::newRow("blanks around a relative path")
        << QVariantList{" %REL%/copy.mdb "} << "%DIR%/copy.mdb" << true;
    QTest::newRow("the database itself") << QVariantList{"%DB%"} << QString() << false;
    QTest::newRow("the database under another name") << QVariantList{"%LINK%"} << QString() << false;
    QTest::newRow("the database's journal") << QVariantList{"%DB%-journal"} << QString() << false;
    QTest::newRow("a file that is no copy") << QVariantList{"%DIR%/notes.txt"} << QString() << false;
    QTest::newRow("a pipe") << QVariantList{"%DIR%/pipe"} << QString() << false;
    QTest::newRow("a folder") << QVariantList{"%DIR%"} << QString() << false;
    QTest::newRow("the program itself") << QVariantList{"%EXE%"} << QString() << false;
    QTest::newRow("only the first row counts")
        << QVariantList{QVariant(), "%DIR%/copy.mdb"} << QString() << false;
}

void TestAutoCopy::target() {
    QFETCH(QVariantList, paths);
    QFETCH(QString, expected);
    QFETCH(bool, attempted);
    ScriptedPrompter prompter;
    TestDatabase database;
    const QDir program(QCoreApplication::applicationDirPath());
    QTemporaryDir dir(program.filePath("autocopy-XXXXXX"));
    // The working folder is another: a relative path counts from the program's folder all the same.
    QTemporaryDir elsewhere;
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(working); });
    const QString link = database.folder() + "/alias.mdb";
    QVERIFY(QFile::link(database.path(), link));
    const auto resolve = [&](QString path) {
        return path.replace("%DIR%", dir.path())
            .replace("%REL%", program.relativeFilePath(dir.path()))
            .replace("%DB%", database.path())
            .replace("%LINK%", link)
            .replace("%EXE%", QCoreApplication::applicationFilePath());
    };
    for (const QVariant& path : paths)
        db::exec("INSERT INTO data_link (s_path) VALUES (?)",
                 {path.isNull() ? path : QVariant(resolve(path.toString()))});
    QFile notes(dir.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("notes") == 5);
    notes.close();
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    const QByteArray executable = [] {
        QFile self(QCoreApplication::applicationFilePath());
        return self.open(QIODevice::ReadOnly) ? self.readAll() : QByteArray();
    }();
    // An earlier log-in's copy is replaced by the next one's.
    db::exec("INSERT INTO sys_jldw (jldw) VALUES (?)", {"箱"});
    login::autoCopy();
    db::exec("UPDATE sys_jldw SET jldw = ?", {"件"});

    QCOMPARE(!login::autoCopyTarget().isEmpty(), attempted);
    login::autoCopy();

    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(db::query("SELECT jldw FROM sys_jldw").text("jldw"), QString("件"));
    if (!expected.isEmpty()) {
        const QString copy = resolve(expected);
        db::Database::open(copy);
        QCOMPARE(db::query("SELECT jldw FROM sys_jldw").text("jldw"), QString("件"));
    }
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("notes"));
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    QCOMPARE(self.readAll(), executable);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    const QStringList kept =
        expected.isEmpty() ? QStringList{"notes.txt"} : QStringList{"copy.mdb", "notes.txt"};
    QCOMPARE(left, kept);
}

QTEST_MAIN(TestAutoCopy)
#include "tst_autocopy.moc"
