#include "app/db/copies/backup.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/sqlitehandle.h"
#include "login/autocopy.h"
#include "tests/support/accessfile.h"
#include "tests/support/anotherprogram.h"
#include "tests/support/diskstandin.h"
#include "tests/support/hotjournal.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"
#include "tests/support/unchangeable.h"
#include "tests/support/writeopenings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t inode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// The first registration's name of the database at path, read as the file lies, without its journal.
QString registrationAsItLies(const QString& path) {
    sqlite3* reader = nullptr;
    const QByteArray name = "file:" + QFile::encodeName(path) + "?immutable=1";
    if (sqlite3_open_v2(name.constData(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(reader);
        return {};
    }
    // The definition of a table the cut-short write made may point past the end of the file as it lies.
    sqlite3_exec(reader, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    const QString factory =
        db::query(db::asConnection(reader), "SELECT yymc FROM sys_gsmc ORDER BY id LIMIT 1").text("yymc");
    sqlite3_close(reader);
    return factory;
}

// Writes at path the database of another factory, 五金厂, whose program is not running.
void writeOtherFactory(const QString& path) {
    TestDatabase::createAt(path);
    sqlite3* connection = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &connection), SQLITE_OK);
    db::query(db::asConnection(connection), "INSERT INTO sys_gsmc (yymc) VALUES ('五金厂')");
    sqlite3_close(connection);
}

// Another program writing the SQLite file at path, as SQLite's exclusive lock shows it (its readers' bytes
// locked for writing), until the object goes.
AnotherProgram sqliteWriting(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    return AnotherProgram(
        [name] {
            struct flock range {};
            range.l_type = F_WRLCK;
            range.l_whence = SEEK_SET;
            range.l_start = 0x40000000 + 2; // past SQLite's pending and reserved bytes
            range.l_len = 510;
            const int file = ::open(name.constData(), O_RDWR);
            return file >= 0 && ::fcntl(file, F_SETLK, &range) == 0;
        },
        [] { ::pause(); });
}

} // namespace

class TestAutoCopy : public QObject {
    Q_OBJECT
private slots:
    void target_data();
    void target();
    void earlierFileIsJudgedBeforeItIsWritten_data();
    void earlierFileIsJudgedBeforeItIsWritten();
    void fileRenamedOntoTheNameAsTheCopyIsWrittenStays_data();
    void fileRenamedOntoTheNameAsTheCopyIsWrittenStays();
};

// In the paths below, %DIR% stands for a scratch folder in the program's folder, %REL% for the same
// folder named relative to the program's folder, %DB% for the database file itself and %LINK% for a link
// to it. The scratch folder holds a clerk's file, notes.txt, and a named pipe, which no copy may replace.
// A share holds an earlier copy, %SHARED%, which %SYMBOLIC% and %HARD% reach through a symbolic and a hard
// link, %HELD%, the database another program runs on, %TORN%, an earlier copy torn off after its first
// bytes (as a byte-for-byte copy cut short leaves one), %OTHER%, the database of another factory whose
// program is not running, %FOREIGN%, another program's SQLite database, and %JET% and %ACE%, Access
// databases of the original program. %LOG% is a link to the
// database's log, which does not exist. The database in use and its copies register the factory 木器厂.
void TestAutoCopy::target_data() {
    QTest::addColumn<QVariantList>("paths"); // s_path of each settings row, in order
    QTest::addColumn<QString>("expected");   // the copy made, or empty
    QTest::addColumn<bool>("attempted");     // whether a target counts as set
    QTest::addColumn<QString>("note");       // what the error output says of a copy passed over

    const QString itself = "不能备份到正在使用的数据库文件本身";
    const QString noCopy = "它不是本系统数据库的副本，自动备份不替换它。";
    QTest::newRow("no row") << QVariantList{} << QString() << false << "";
    QTest::newRow("null") << QVariantList{QVariant()} << QString() << false << "";
    QTest::newRow("blanks") << QVariantList{"    "} << QString() << false << "";
    QTest::newRow("valid") << QVariantList{"%DIR%/copy.mdb"} << "%DIR%/copy.mdb" << true << "";
    QTest::newRow("blanks around a valid path")
        << QVariantList{"  %DIR%/copy.mdb  "} << "%DIR%/copy.mdb" << true << "";
    QTest::newRow("missing folder") << QVariantList{"%DIR%/none/copy.mdb"} << QString() << true
                                    << "文件夹不存在";
    QTest::newRow("relative path") << QVariantList{"%REL%/copy.mdb"} << "%DIR%/copy.mdb" << true << "";
    QTest::newRow("blanks around a relative path")
        << QVariantList{" %REL%/copy.mdb "} << "%DIR%/copy.mdb" << true << "";
    QTest::newRow("the database itself") << QVariantList{"%DB%"} << QString() << true << itself;
    QTest::newRow("the database under another name") << QVariantList{"%LINK%"} << QString() << true << itself;
    QTest::newRow("the database's journal") << QVariantList{"%DB%-journal"} << QString() << true << itself;
    QTest::newRow("a link to the database's log, which does not exist")
        << QVariantList{"%LOG%"} << QString() << true << itself;
    QTest::newRow("a restore's private name") << QVariantList{"%DIR%/data_link.mdb.恢复中.Ab12Cd"}
                                              << QString() << true << "是本程序恢复数据库时使用的临时文件名";
    const QString notRegular = "不是普通文件，不能作为数据库的副本";
    QTest::newRow("a file that is no copy") << QVariantList{"%DIR%/notes.txt"} << QString() << true << noCopy;
    QTest::newRow("a pipe") << QVariantList{"%DIR%/pipe"} << QString() << true << notRegular;
    QTest::newRow("a folder") << QVariantList{"%DIR%"} << QString() << true << notRegular;
    QTest::newRow("the program itself")
        << QVariantList{"%EXE%"} << QString() << true << "不能备份到本程序自身的文件";
    QTest::newRow("a symbolic link to an earlier copy")
        << QVariantList{"%SYMBOLIC%"} << "%SHARED%" << true << "";
    QTest::newRow("a hard link to an earlier copy") << QVariantList{"%HARD%"} << "%SHARED%" << true << "";
    QTest::newRow("a database another program runs on")
        << QVariantList{"%HELD%"} << QString() << true << "是另一个正在运行的本系统程序的数据库";
    QTest::newRow("an earlier copy torn off") << QVariantList{"%TORN%"} << "%TORN%" << true << "";
    // As a copy killed while it was written in place leaves it: its first pages whole, the rest not.
    QTest::newRow("an earlier copy torn in its data")
        << QVariantList{"%TORNDATA%"} << "%TORNDATA%" << true << "";
    // Replaced unasked, they would be lost although their programs are not running.
    QTest::newRow("another factory's database")
        << QVariantList{"%OTHER%"} << QString() << true
        << "登记的工厂“五金厂”与正在使用的数据库登记的工厂“木器厂”不同";
    QTest::newRow("another program's database")
        << QVariantList{"%FOREIGN%"} << QString() << true << "不是本系统的数据库";
    // Damaged where its registration lies: it cannot be told for a copy of this factory's data.
    QTest::newRow("another factory's database, damaged where its registration lies")
        << QVariantList{"%OTHERDAMAGED%"} << QString() << true
        << "无法完整读出（它可能已损坏），不能确认它是本厂数据的副本";
    // The original program's database, which a factory moving from it keeps.
    const QString access = "该文件是原系统的 Access 格式数据库";
    QTest::newRow("an Access database of the original program (Jet)")
        << QVariantList{"%JET%"} << QString() << true << access;
    QTest::newRow("an Access database of the original program (ACE)")
        << QVariantList{"%ACE%"} << QString() << true << access;
    QTest::newRow("only the first row counts")
        << QVariantList{QVariant(), "%DIR%/copy.mdb"} << QString() << false << "";
}

void TestAutoCopy::target() {
    QFETCH(QVariantList, paths);
    QFETCH(QString, expected);
    QFETCH(bool, attempted);
    QFETCH(QString, note);
    ScriptedPrompter prompter;
    TestDatabase database;
    db::exec("INSERT INTO sys_gsmc (yymc) VALUES (?)", {"木器厂"});
    const QDir program(QCoreApplication::applicationDirPath());
    QTemporaryDir dir(program.filePath("autocopy-XXXXXX"));
    // The working folder is another: a relative path counts from the program's folder all the same.
    QTemporaryDir elsewhere;
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(working); });
    const QString link = database.folder() + "/alias.mdb";
    QVERIFY(QFile::link(database.path(), link));
    QTemporaryDir share;
    const QString shared = share.filePath("copy.mdb");
    db::snapshotTo(shared);
    const QString symbolic = share.filePath("symbolic.mdb");
    QVERIFY(QFile::link(shared, symbolic));
    const QString hard = share.filePath("hard.mdb");
    QCOMPARE(::link(QFile::encodeName(shared).constData(), QFile::encodeName(hard).constData()), 0);
    const QString held = share.filePath("held.mdb");
    TestDatabase::createAt(held);
    db::DatabaseLock otherProgram(held);
    QVERIFY(otherProgram.takeForUse());
    const QString other = share.filePath("other.mdb");
    writeOtherFactory(other);
    const QString foreign = share.filePath("foreign.mdb");
    {
        sqlite3* connection = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(foreign).constData(), &connection), SQLITE_OK);
        db::query(db::asConnection(connection), "CREATE TABLE notes (text TEXT)");
        sqlite3_close(connection);
    }
    const QString jet = share.filePath("jet.mdb");
    const QString ace = share.filePath("ace.accdb");
    writeAccessFile(jet, "Jet");
    writeAccessFile(ace, "ACE");
    const QString log = share.filePath("log.mdb");
    QVERIFY(QFile::link(database.path() + "-wal", log));
    const QString otherDamaged = share.filePath("other damaged.mdb");
    writeOtherFactory(otherDamaged);
    {
        sqlite3* reader = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(otherDamaged).constData(), &reader), SQLITE_OK);
        const int root =
            db::query(db::asConnection(reader), "SELECT rootpage FROM sqlite_master WHERE name = 'sys_gsmc'")
                .value("rootpage")
                .toInt();
        sqlite3_close(reader);
        QFile damaged(otherDamaged);
        QVERIFY(damaged.open(QIODevice::ReadWrite) && damaged.seek(qint64(root - 1) * 4096) &&
                damaged.write(QByteArray(4096, '\xff')) == 4096);
    }
    QMap<QString, QByteArray> others;
    for (const QString& file : {held, other, foreign, jet, ace, otherDamaged})
        others.insert(file, contents(file));
    const QString torn = share.filePath("torn.mdb");
    QFile tornCopy(torn);
    QVERIFY(tornCopy.open(QIODevice::WriteOnly) && tornCopy.write(contents(shared).left(2000)) == 2000);
    tornCopy.close();
    const QString tornData = share.filePath("torn data.mdb");
    QFile tornDataCopy(tornData);
    const QByteArray whole = contents(shared);
    QVERIFY(tornDataCopy.open(QIODevice::WriteOnly) &&
            tornDataCopy.write(whole.left(4 * 4096) + QByteArray(whole.size() - 4 * 4096, '\xff')) ==
                whole.size());
    tornDataCopy.close();
    const auto resolve = [&](QString path) {
        return path.replace("%DIR%", dir.path())
            .replace("%SHARED%", shared)
            .replace("%SYMBOLIC%", symbolic)
            .replace("%HARD%", hard)
            .replace("%HELD%", held)
            .replace("%TORNDATA%", tornData)
            .replace("%TORN%", torn)
            .replace("%OTHERDAMAGED%", otherDamaged)
            .replace("%OTHER%", other)
            .replace("%FOREIGN%", foreign)
            .replace("%JET%", jet)
            .replace("%ACE%", ace)
            .replace("%LOG%", log)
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
    const QByteArray executable = contents(QCoreApplication::applicationFilePath());
    // Each copy passed over is noted on the error output, and nothing else is.
    QTest::failOnWarning(QRegularExpression("."));
    const auto noted = [&](bool said) {
        if (said)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(note)));
    };
    // An earlier log-in's copy is replaced by the next one's.
    db::exec("INSERT INTO sys_jldw (jldw) VALUES (?)", {"箱"});
    noted(!note.isEmpty());
    login::autoCopy();
    db::exec("UPDATE sys_jldw SET jldw = ?", {"件"});

    QCOMPARE(!login::autoCopyTarget().isEmpty(), attempted);
    noted(!note.isEmpty());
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
    QCOMPARE(contents(QCoreApplication::applicationFilePath()), executable);
    for (auto file = others.cbegin(); file != others.cend(); ++file)
        QVERIFY2(contents(file.key()) == file.value(), qPrintable(file.key()));
    QVERIFY(!QFile::exists(database.path() + "-wal"));
    // A link stays a link, the copy in the file it names.
    QVERIFY(QFileInfo(symbolic).isSymLink());
    QCOMPARE(inode(hard), inode(shared));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    const QStringList kept =
        expected.startsWith("%DIR%") ? QStringList{"copy.mdb", "notes.txt"} : QStringList{"notes.txt"};
    QCOMPARE(left, kept);
}

// An earlier file at the copy's path with a journal or log beside it, which opening it to write would roll
// back or take in: judged by a view that writes nothing, as SQLite would read it, in a private copy in the
// temporary folder. Another program's or another factory's file is left as it is, and so it is when no
// private copy can be made, or when it is no database even so; a copy of ours is written in place. A file
// the view finds no database is replaced only when SQLite, under its own lock, finds none either.
void TestAutoCopy::earlierFileIsJudgedBeforeItIsWritten_data() {
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<bool>("unchangeableTemporaryFolder");
    QTest::addColumn<QString>("note"); // empty when the copy is made
    const QString foreign = " 不是本系统的数据库，自动备份不替换它。";
    const QString unjudged = "：这个文件旁边有日志文件";
    QTest::newRow("another program's database, a write of it cut short") << "journal" << false << foreign;
    QTest::newRow("another program's database, its log not taken in") << "log" << false << foreign;
    QTest::newRow("another program's database, a write of it cut short, no room for a view")
        << "journal" << true << unjudged;
    QTest::newRow("another program's database, its log not taken in, no room for a view")
        << "log" << true << unjudged;
    QTest::newRow("another factory's database, a write naming this factory cut short")
        << "renamed" << false << " 登记的工厂“别的工厂”与正在使用的数据库登记的工厂“木器厂”不同";
    QTest::newRow("an earlier copy torn off, a journal beside it")
        << "torn journal" << false << " 无法作为数据库读出，而它旁边留有日志文件（copy.mdb-journal）";
    QTest::newRow("an earlier copy torn off, another program writing it")
        << "torn busy" << false << " 在本程序查看它的时候正被另一个程序使用";
    QTest::newRow("an earlier copy torn off, in WAL mode") << "torn wal" << false << "";
    QTest::newRow("an earlier copy of ours, a write of it cut short") << "ours" << false << "";
    QTest::newRow("an earlier copy of ours, a write of it cut short, no room for a view")
        << "ours" << true << unjudged;
    // A database killed mid-write, then moved away: a copy put at its name would have its journal or log
    // played into it by the next program that opens it.
    const QString leftBeside = " 还不存在，而这个名称旁边留有日志文件（copy.mdb-";
    QTest::newRow("nothing there, another program's journal left beside the name")
        << "journal alone" << false << leftBeside + "journal）";
    QTest::newRow("nothing there, another program's log left beside the name")
        << "log alone" << false << leftBeside + "wal）";
}

void TestAutoCopy::earlierFileIsJudgedBeforeItIsWritten() {
    QFETCH(QString, earlier);
    QFETCH(bool, unchangeableTemporaryFolder);
    QFETCH(QString, note);
    ScriptedPrompter prompter;
    TestDatabase database;
    db::exec("INSERT INTO sys_gsmc (yymc) VALUES (?)", {"木器厂"});
    QTemporaryDir share;
    const QString target = share.filePath("copy.mdb");
    const QString companion = target + (earlier.startsWith("log") ? "-wal" : "-journal");
    std::optional<AnotherProgram> anotherProgram;
    if (earlier == "ours" || earlier == "renamed") {
        const QString written = share.filePath("written.mdb");
        QByteArray spill = spilledRows;
        if (earlier == "renamed") {
            // Another factory's database, whose write renaming its registration to this factory's was cut
            // short after it reached the file: as it lies, the file names this factory.
            TestDatabase::createAt(written);
            spill = "UPDATE sys_gsmc SET yymc = '木器厂'; " + spill;
        } else {
            db::snapshotTo(written);
        }
        sqlite3* writer = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(written).constData(), &writer), SQLITE_OK);
        if (earlier == "renamed")
            db::query(db::asConnection(writer), "INSERT INTO sys_gsmc (yymc) VALUES ('别的工厂')");
        QVERIFY(copyWithHotJournal(writer, written, target, spill));
        sqlite3_close(writer);
        QVERIFY(QFile::remove(written));
        if (earlier == "renamed")
            QCOMPARE(registrationAsItLies(target), QString("木器厂"));
    } else if (earlier.startsWith("torn")) {
        const QString written = share.filePath("written.mdb");
        db::snapshotTo(written);
        QByteArray bytes = contents(written).left(2000);
        // The file's header says it is in WAL mode (its read and write versions).
        if (earlier == "torn wal")
            bytes[18] = bytes[19] = 2;
        QFile torn(target);
        QVERIFY(torn.open(QIODevice::WriteOnly) && torn.write(bytes) == 2000);
        torn.close();
        QVERIFY(QFile::remove(written));
        if (earlier == "torn journal") {
            QFile journal(companion);
            QVERIFY(journal.open(QIODevice::WriteOnly) && journal.write("a journal") == 9);
        } else if (earlier == "torn busy") {
            anotherProgram.emplace(sqliteWriting(target));
            QVERIFY(anotherProgram->isReady());
        }
    } else {
        QVERIFY(
            writeForeignDatabase(target, earlier.startsWith("log") ? Leftover::Log : Leftover::HotJournal));
        if (earlier.endsWith("alone"))
            QVERIFY(QFile::remove(target));
    }
    const QByteArray before = contents(target) + "|" + contents(companion);
    db::exec("INSERT INTO data_link (s_path) VALUES (?)", {target});
    db::exec("INSERT INTO sys_jldw (jldw) VALUES (?)", {"箱"});
    QTemporaryDir scratch;
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(scratch.path()));
    const auto back = qScopeGuard([&] { qputenv("TMPDIR", temporary); });
    std::optional<Unchangeable> unchangeable;
    if (unchangeableTemporaryFolder && !unchangeable.emplace(scratch.path()).isSet())
        QSKIP("the system does not let this process make a folder unchangeable");
    WriteOpenings openings(share.path());
    QTest::failOnWarning(QRegularExpression("."));
    if (!note.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(target + note)));
    login::autoCopy();
    QVERIFY(prompter.messages.isEmpty());
    if (note.isEmpty()) {
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QVERIFY2(!QFile::exists(target + suffix), suffix);
        db::Database::open(target);
        QCOMPARE(db::query("SELECT jldw FROM sys_jldw").text("jldw"), QString("箱"));
    } else {
        QCOMPARE(contents(target) + "|" + contents(companion), before);
        QCOMPARE(openings.names(), QStringList{});
    }
}

// Another program's file renamed onto the copy's name, or onto the name the copy is written under, while the
// copy is made, or another program's journal put beside the copy's name: the copy goes into place only where
// the name still holds what was judged there (nothing, or a copy torn off), holds the copy once it has it,
// and has no journal or log beside it; an earlier copy is written in place only while its name leads to it,
// and the name must still lead to it once it is written. What fails removes only the file the program made,
// and the other program's file stays whole under the name it was given. A link put at either name, which
// SQLite would follow to a file of another name, has that file opened by nobody; files put beside the name
// the copy is written under are neither read nor removed.
void TestAutoCopy::fileRenamedOntoTheNameAsTheCopyIsWrittenStays_data() {
    QTest::addColumn<QString>("earlier"); // what lies at the name before: nothing, a copy torn off, a copy
    QTest::addColumn<QString>("other"); // another factory's database, a link to it, a clerk's file, a journal
    QTest::addColumn<QString>("onto");  // the copy's name, the name it is written under, or its journal's
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("note"); // empty when the copy is made
    const QString replaced = " 在本程序查看它之后被移走或被另一个文件替换";
    const QString temporaryReplaced = " 的副本写入时，它所用的临时文件";
    const QString takenOnceRenamed = "，这个名称下却已经不是那个副本了";
    const QString made = "once the program makes the copy's file";
    QTest::newRow("nothing there before")
        << ""
        << "file"
        << "name" << made << " 在本程序写副本的时候被另一个程序放了一个文件";
    QTest::newRow("an earlier copy torn off there before") << "torn"
                                                           << "file"
                                                           << "name" << made << replaced;
    QTest::newRow("onto the name the copy is written under") << ""
                                                             << "file"
                                                             << "own name" << made << temporaryReplaced;
    QTest::newRow("an earlier copy torn off there before, onto the name the copy is written under")
        << "torn"
        << "file"
        << "own name" << made << temporaryReplaced;
    QTest::newRow("a link to a file elsewhere put at the name the copy is written under")
        << ""
        << "link"
        << "own name" << made << temporaryReplaced;
    // SQLite would remove a journal or log beside an empty file it opens: the copy is written unopened.
    QTest::newRow("files at the journal's and log's names beside the name the copy is written under")
        << ""
        << "journal"
        << "own logs" << made << "";
    QTest::newRow("a journal put beside the name")
        << ""
        << "journal"
        << "journal" << made << " 还不存在，而这个名称旁边留有日志文件（copy.mdb-journal）";
    // Judged with what lay beside it: a journal put there meanwhile would be played into the copy.
    QTest::newRow("an earlier copy of ours, a journal put beside it as it is written")
        << "copy"
        << "journal"
        << "journal"
        << "as written"
        << " 写好时，它旁边出现了日志文件（copy.mdb-journal）";
    QTest::newRow("an earlier copy of ours, another file renamed onto its name as it is written")
        << "copy"
        << "file"
        << "name"
        << "as written" << replaced;
    QTest::newRow("an earlier copy of ours, a link to a file elsewhere put at its name once it is opened")
        << "copy"
        << "link"
        << "name"
        << "once the program opens it" << replaced;
    // Judged on the file opened, not looked at again by name: a clerk's file put there once it is opened is
    // never taken for the earlier copy and replaced.
    QTest::newRow("an earlier copy of ours, a clerk's file renamed onto its name once it is opened")
        << "copy"
        << "clerk"
        << "name"
        << "once the program opens it" << replaced;
    QTest::newRow("an earlier copy torn off, a clerk's file renamed onto its name once it is opened")
        << "torn"
        << "clerk"
        << "name"
        << "once the program opens it" << replaced;
    // Right after the copy takes the name: the file found there stays, and what the copy replaced is named.
    QTest::newRow("nothing there before, another file renamed onto the name once the copy has it")
        << ""
        << "file"
        << "name"
        << "once renamed" << takenOnceRenamed;
    QTest::newRow(
        "an earlier copy torn off there before, another file renamed onto the name once the copy has it")
        << "torn"
        << "file"
        << "name"
        << "once renamed"
        << "请管理员查看这个文件；原来在这个名称下的文件现在名为";
}

void TestAutoCopy::fileRenamedOntoTheNameAsTheCopyIsWrittenStays() {
    QFETCH(QString, earlier);
    QFETCH(QString, other);
    QFETCH(QString, onto);
    QFETCH(QString, when);
    QFETCH(QString, note);
    ScriptedPrompter prompter;
    TestDatabase database;
    db::exec("INSERT INTO sys_gsmc (yymc) VALUES (?)", {"木器厂"});
    QTemporaryDir share;
    QTemporaryDir elsewhere;
    const QString target = share.filePath("copy.mdb");
    QString theirs = share.filePath("other.mdb");
    if (other == "journal") {
        QVERIFY(writeForeignDatabase(theirs, Leftover::HotJournal));
        QVERIFY(QFile::remove(theirs));
        theirs += "-journal";
    } else if (other == "link") {
        writeOtherFactory(elsewhere.filePath("other.mdb"));
        QVERIFY(QFile::link(elsewhere.filePath("other.mdb"), theirs));
    } else if (other == "clerk") {
        QFile notes(theirs);
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("a clerk's notes") == 15);
    } else {
        writeOtherFactory(theirs);
    }
    const QByteArray theirBytes = contents(theirs);
    if (!earlier.isEmpty())
        db::snapshotTo(target);
    if (earlier == "torn") {
        QFile file(target);
        const QByteArray bytes = contents(target).left(2000);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == 2000);
    }
    const QByteArray earlierBytes = contents(target);
    db::exec("INSERT INTO data_link (s_path) VALUES (?)", {target});
    QTest::failOnWarning(QRegularExpression("."));
    if (!note.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(note)));
    // Where their file goes: the copy's name, the name the copy is written under (known once it is made),
    // or the copy's journal's.
    const auto renameTheirs = [&](const QString& onTo) {
        QCOMPARE(::rename(QFile::encodeName(theirs), QFile::encodeName(onTo)), 0);
    };
    const QString ontoName = onto == "name" ? target : target + "-journal";
    std::optional<OtherProgramsStep> step;
    if (when == "as written")
        step.emplace(OtherProgramsStep::At::BeforeAllocate, [&] { renameTheirs(ontoName); });
    if (when == "once renamed")
        step.emplace(OtherProgramsStep::At::AfterRename, [&] { renameTheirs(target); });
    std::optional<AfterOpen> afterOpen;
    QStringList planted;
    if (when == "once the program opens it")
        afterOpen.emplace(QRegularExpression("copy\\.mdb"), [&](const QString&) { renameTheirs(target); });
    if (when == "once the program makes the copy's file")
        afterOpen.emplace(QRegularExpression("copy\\.mdb\\.[A-Za-z0-9]{6}"), [&](const QString& made) {
            if (onto == "own logs") {
                for (const char* suffix : {"-journal", "-wal"}) {
                    planted << made + suffix;
                    QVERIFY(QFile::copy(theirs, share.filePath(made + suffix)));
                }
            } else {
                renameTheirs(onto == "own name" ? share.filePath(made) : ontoName);
            }
        });
    WriteOpenings openings(elsewhere.path());
    login::autoCopy();
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(openings.names(), QStringList{});
    QStringList left = QDir(share.path()).entryList(QDir::Files);
    if (note.isEmpty()) {
        // The copy made, and what was put beside the name it was written under left as it was.
        for (const QString& name : planted) {
            QVERIFY2(left.removeOne(name), qPrintable(name));
            QCOMPARE(contents(share.filePath(name)), theirBytes);
        }
        QCOMPARE(left, (QStringList{"copy.mdb", "other.mdb-journal"}));
        db::Database::open(target);
        QCOMPARE(db::query("SELECT yymc FROM sys_gsmc").text("yymc"), QString("木器厂"));
        return;
    }
    // Their file, whole, under the name it was given; the earlier file as it was, at its name or, where it
    // was replaced, at the name the copy was written under; nothing of the copy's.
    if (!earlier.isEmpty() && onto != "name") {
        QVERIFY(left.removeOne("copy.mdb"));
        if (when != "as written") // else written before the journal came
            QCOMPARE(contents(target), earlierBytes);
    } else if (earlier == "torn" && when == "once renamed") {
        const QStringList replacedFile = left.filter(QRegularExpression("^copy\\.mdb\\.[A-Za-z0-9]{6}$"));
        QCOMPARE(replacedFile.size(), 1);
        QCOMPARE(contents(share.filePath(replacedFile.first())), earlierBytes);
        left.removeOne(replacedFile.first());
    }
    QVERIFY2(left.size() == 1, qPrintable(left.join(", ")));
    const QString theirName = share.filePath(left.first());
    QCOMPARE(contents(theirName), theirBytes);
    if (onto == "name")
        QCOMPARE(theirName, target);
    if (onto == "journal")
        QCOMPARE(theirName, target + "-journal");
}

QTEST_MAIN(TestAutoCopy)
#include "tst_autocopy.moc"
