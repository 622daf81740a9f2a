#include "app/db/copies/backup.h"
#include "app/db/copies/keptcopy.h"
#include "app/db/copies/restore.h"
#include "app/db/file/database.h"
#include "app/db/file/descriptor.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/entryjournal.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/sqlitehandle.h"
#include "app/db/statements/transaction.h"
#include "tests/support/hotjournal.h"
#include "tests/support/testdatabase.h"
#include "tests/support/unchangeable.h"
#include "tests/support/vfsstandin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

class TestDatabaseLayer : public QObject {
    Q_OBJECT
private slots:
    void schemaHoldsEveryTable_data();
    void schemaHoldsEveryTable();
    void suppliesOnlyTheAdministrator();
    void openingAMissingFileFailsAndCreatesNothing();
    void openingAFileThatIsNoDatabaseFails();
    void aFilePutInPlaceWhileOpeningIsRefusedUnwritten_data();
    void aFilePutInPlaceWhileOpeningIsRefusedUnwritten();
    void olderDatabaseGetsTheOwnTablesWhenOpened_data();
    void olderDatabaseGetsTheOwnTablesWhenOpened();
    void databaseSwitchedToWalTakesTheRollbackJournal_data();
    void databaseSwitchedToWalTakesTheRollbackJournal();
    void valIsAvailableToStatements();
    void matchesIsLikeForPatternsOfAnyLength_data();
    void matchesIsLikeForPatternsOfAnyLength();
    void textComparesWithoutCase();
    void failuresCarryTheDatabasesDescription();
    void aRepeatedCodeIsRefusedInChinese();
    void failuresTheClerkMeetsAreSaidInChinese_data();
    void failuresTheClerkMeetsAreSaidInChinese();
    void aFileInUseIsSaidInChinese();
    void aDamagedFileIsSaidInChinese();
    void valuesKeepTheirTypesBothWays();
    void numbersOfEveryWidthBindAsNumbers_data();
    void numbersOfEveryWidthBindAsNumbers();
    void valuesOtherThanTheMarksAreRefused_data();
    void valuesOtherThanTheMarksAreRefused();
    void execCountsOnlyTheRowsItsStatementChanged_data();
    void execCountsOnlyTheRowsItsStatementChanged();
    void oneStatementPerCall();
    void transactionRollsBackWhenLeftWithoutCommit();
    void transactionsNest();
    void aCommitRefusedByAReaderLeavesNoTransactionOpen();
    void snapshotReplacesTheTargetWhole();
    void restoreKeepsTheDatabasesAccess();
    void aFilePutInPlaceAsARestoreReopensIsNotOpened();
    void restoreChecksTheDatabaseAgainBeforeItWrites();
    void fileReplacedOutsideTheProgramTakesNoWrite_data();
    void fileReplacedOutsideTheProgramTakesNoWrite();
};

void TestDatabaseLayer::schemaHoldsEveryTable_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    const QStringList lines{"cpbh", "cpmc", "gg",   "caizh", "yanse", "dw",
                            "sl",   "cplb", "ckmc", "kcsx",  "kcxx"};
    const QStringList totals{"cpbh", "cpmc", "gg",   "caizh", "yanse", "cplb",
                             "dw",   "sl",   "kcsx", "kcxx",  "ckmc"};
    QTest::newRow("data_link") << "data_link"
                               << QStringList{"datasource", "userID", "password", "database", "s_path"};
    QStringList rights{"name", "pass"};
    for (int i = 1; i <= 29; ++i)
        rights << QStringLiteral("t%1").arg(i);
    QTest::newRow("hn_pass") << "hn_pass" << rights;
    QTest::newRow("sys_gsmc") << "sys_gsmc" << QStringList{"yymc", "jybm", "yydz", "phone", "fax", "http"};
    QTest::newRow("sys_bmsz") << "sys_bmsz" << QStringList{"bmbh", "bmmc", "sjbm"};
    QTest::newRow("sys_gzry") << "sys_gzry" << QStringList{"bmmc", "name", "zhwu", "zgbh", "bmbh"};
    QTest::newRow("sys_jldw") << "sys_jldw" << QStringList{"jlbh", "jldw", "beizhu"};
    QTest::newRow("yy_bzdj") << "yy_bzdj" << QStringList{"cpbh", "cplb", "cpmc", "beizhu"};
    QTest::newRow("yy_bzdj_b") << "yy_bzdj_b"
                               << QStringList{"cpbh", "cplb", "cpmc", "gg",     "caizh", "yanse",
                                              "dw",   "kcsx", "kcxx", "gys_dj", "dj"};
    QTest::newRow("sys_ylmc_h") << "sys_ylmc_h" << QStringList{"cpbh", "cplb", "cpmc", "beizhu"};
    QTest::newRow("sys_ylmc_b") << "sys_ylmc_b"
                                << QStringList{"cpbh", "cplb", "cpmc",   "gg",       "caizh", "yanse", "dw",
                                               "kcsx", "kcxx", "gys_dj", "gys_bizh", "jmdj",  "jkdj"};
    for (const QString& cls :
         {QStringLiteral("cp"), QStringLiteral("bcp"), QStringLiteral("yl"), QStringLiteral("ccp")}) {
        for (const auto& [direction, number, type] :
             {std::tuple{"rk", "rkdh", "rklx"}, std::tuple{"ck", "ckdh", "cklx"}}) {
            const QString h = QStringLiteral("ck_%1%2_h").arg(cls, direction);
            const QString b = QStringLiteral("ck_%1%2_b").arg(cls, direction);
            QTest::newRow(qPrintable(h)) << h << QStringList{number, "djrq", type, "ckmc", "cgy", "beizhu"};
            QStringList lineColumns = lines;
            lineColumns << number;
            if (cls == u"bcp")
                lineColumns.removeAll("yanse");
            if (cls == u"ccp")
                lineColumns << "cp_lx";
            QTest::newRow(qPrintable(b)) << b << lineColumns;
        }
        QStringList totalColumns = totals;
        if (cls == u"bcp")
            totalColumns.removeAll("yanse");
        totalColumns << (cls == u"ccp" ? "cp_lx" : "sl_ts");
        QTest::newRow(qPrintable("ck_" + cls + "_hzk")) << "ck_" + cls + "_hzk" << totalColumns;
    }
    QTest::newRow("open_entries") << "open_entries" << QStringList{"window_name", "number", "entry"};
}

void TestDatabaseLayer::schemaHoldsEveryTable() {
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestDatabase database;
    const db::RecordSet info = db::query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    QStringList actual;
    for (int i = 0; i < info.recordCount(); ++i)
        actual << info.row(i).first().toString().toLower();
    actual.removeAll("id");
    QStringList expected;
    for (const QString& column : columns)
        expected << column.toLower();
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(actual, expected);
    const int tables =
        db::query(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type = 'table'"))
            .value("n")
            .toInt();
    QCOMPARE(tables, 31); // the thirty supplied ones and the program's own
}

void TestDatabaseLayer::suppliesOnlyTheAdministrator() {
    TestDatabase database;
    const db::RecordSet operators = db::query(QStringLiteral("SELECT * FROM hn_pass"));
    QCOMPARE(operators.recordCount(), 1);
    QCOMPARE(operators.text("name"), QStringLiteral("admin"));
    QCOMPARE(operators.text("pass"), QStringLiteral("admin"));
    for (int i = 1; i <= 29; ++i)
        QCOMPARE(operators.text(QStringLiteral("t%1").arg(i)), QStringLiteral("True"));
}

void TestDatabaseLayer::openingAMissingFileFailsAndCreatesNothing() {
    QTemporaryDir dir;
    const QString missing = dir.filePath("data_link.mdb");
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::Database::open(missing));
    QVERIFY(!QFile::exists(missing));
    QVERIFY(!db::Database::isOpen());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestDatabaseLayer::openingAFileThatIsNoDatabaseFails() {
    QTemporaryDir dir;
    QFile file(dir.filePath("data_link.mdb"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Standard Jet DB, not really");
    file.close();
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::Database::open(file.fileName()));
    QVERIFY(!db::Database::isOpen());
}

namespace {

// SQLite's file system, which puts another file in the database's place the moment it has opened it, the
// moment before, or the moment before and the first file back the moment after (from where it is kept); or,
// with the other file's journal, the moment before SQLite first reads the file it opened (its first lock).
class SwapOnOpen {
public:
    enum class When { After, Before, ThereAndBack, BeforeFirstRead };
    SwapOnOpen(const QString& database, const QString& other, When when, const QString& kept)
        : m_standIn("swap-on-open", open, s_base) {
        s_database = QFile::encodeName(database);
        s_other = QFile::encodeName(other);
        s_kept = QFile::encodeName(kept);
        s_when = when;
    }

private:
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        const bool database = (flags & SQLITE_OPEN_MAIN_DB) && name && s_database == name;
        if (database && (s_when == When::Before || s_when == When::ThereAndBack))
            ::rename(s_other.constData(), s_database.constData());
        const int opened = s_base->xOpen(s_base, name, file, flags, outFlags);
        if (database && s_when == When::After && opened == SQLITE_OK)
            ::rename(s_other.constData(), s_database.constData());
        if (database && s_when == When::ThereAndBack)
            ::rename(s_kept.constData(), s_database.constData());
        if (database && s_when == When::BeforeFirstRead && opened == SQLITE_OK && file->pMethods) {
            s_baseMethods = copyFileMethods(file, s_methods);
            s_methods.xLock = lock;
        }
        return opened;
    }
    static int lock(sqlite3_file* file, int level) {
        if (std::exchange(s_methods.xLock, s_baseMethods->xLock) == lock) {
            ::rename((s_other + "-journal").constData(), (s_database + "-journal").constData());
            ::rename(s_other.constData(), s_database.constData());
        }
        return s_baseMethods->xLock(file, level);
    }

    DefaultVfsStandIn m_standIn;
    static inline sqlite3_vfs* s_base = nullptr;
    static inline QByteArray s_database;
    static inline QByteArray s_other;
    static inline QByteArray s_kept;
    static inline When s_when = When::After;
    static inline sqlite3_io_methods s_methods{};
    static inline const sqlite3_io_methods* s_baseMethods = nullptr;
};

// SQLite's file system, which does what another program does (action) as it resolves name, a name of the
// database, into the name it opens, the call-th time.
class OnResolve {
public:
    OnResolve(const QString& name, int call, std::function<void()> action)
        : m_standIn("on-resolve", s_base, [](sqlite3_vfs& vfs) { vfs.xFullPathname = fullPathname; }) {
        s_name = QFile::encodeName(name);
        s_calls = call;
        s_action = std::move(action);
    }

private:
    static int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
        if (s_name == name && --s_calls == 0)
            s_action();
        return s_base->xFullPathname(s_base, name, size, out);
    }

    DefaultVfsStandIn m_standIn;
    static inline sqlite3_vfs* s_base = nullptr;
    static inline QByteArray s_name;
    static inline int s_calls = 0;
    static inline std::function<void()> s_action;
};

} // namespace

// A database made before the program's own tables, which opening would add: the file the connection opens
// must be the one the caller expects, and the one at the name once SQLite has it open. Another is refused
// before anything is written to either.
void TestDatabaseLayer::aFilePutInPlaceWhileOpeningIsRefusedUnwritten_data() {
    QTest::addColumn<QString>("put");
    QTest::newRow("before the opening, another file expected") << "before";
    QTest::newRow("as SQLite opens it") << "while";
    // What SQLite opens is refused before it reads it: its first read would roll the journal back.
    QTest::newRow("as SQLite opens it, a write of it cut short") << "before, hot journal";
    // SQLite resolves the link in the name it opens: the watch knows the name by SQLite's own resolving.
    QTest::newRow("as SQLite opens it through a linked folder, a write of it cut short")
        << "before, linked, hot journal";
    // The name leads to the first file again once SQLite has opened the other: only what SQLite opened tells.
    QTest::newRow("there as SQLite opens it and back, a write of it cut short")
        << "there and back, hot journal";
    QTest::newRow("there as SQLite opens it through a linked folder and back, a write of it cut short")
        << "there and back, linked, hot journal";
    // SQLite finds the journal by the name at its first read, and plays the other file's into the one it
    // holds: nothing keeps that from happening, and it is said as the file replaced, not as damage.
    QTest::newRow("with its journal as SQLite first reads it, a write of it cut short")
        << "before the first read, hot journal";
    // The name is resolved once, and SQLite handed what it led to: a link pointed elsewhere meanwhile has
    // SQLite open no other file.
    QTest::newRow("a link to it pointed to the other as its name is resolved") << "relinked";
    // SQLite is handed the name resolved once, and resolves no link again: the database opens.
    QTest::newRow("a link to it pointed to the other as it would be resolved again") << "relinked late";
    // SQLite resolves the name it is handed once more: a folder on the way made a link meanwhile gives
    // another name of the same last part, which is watched all the same.
    QTest::newRow("its folder made a link to the other's as SQLite resolves its name") << "folder relinked";
}

void TestDatabaseLayer::aFilePutInPlaceWhileOpeningIsRefusedUnwritten() {
    QFETCH(QString, put);
    QTemporaryDir dir;
    const QString path = dir.filePath("data_link.mdb");
    const QString other = dir.filePath("other.mdb");
    TestDatabase::createAt(path);
    db::Database::open(path);
    db::exec("DROP TABLE open_entries");
    db::Database::close();
    const bool hotJournal = put.endsWith("hot journal");
    if (hotJournal) {
        // Torn by a write cut short, its journal where SQLite looks for it once the file takes the name.
        const QString written = dir.filePath("written.mdb");
        QVERIFY(QFile::copy(path, written));
        sqlite3* writer = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(written).constData(), &writer), SQLITE_OK);
        QVERIFY(copyWithHotJournal(writer, written, other, spilledRows));
        sqlite3_close(writer);
        if (!put.startsWith("before the first read"))
            QVERIFY(QFile::rename(other + "-journal", path + "-journal"));
    } else {
        QVERIFY(QFile::copy(path, other));
    }
    const auto contents = [](const QString& file) {
        QFile reading(file);
        return reading.open(QIODevice::ReadOnly) ? reading.readAll() : QByteArray();
    };
    const QByteArray before = contents(path);
    const QByteArray journal = contents(path + "-journal") + contents(other + "-journal");
    const QByteArray newcomer = contents(other);
    const QByteArray placed = newcomer + "|" + journal;
    const auto identity = [](const QString& file) {
        struct stat status {};
        return ::stat(QFile::encodeName(file).constData(), &status) == 0
                   ? db::FileIdentity{status.st_dev, status.st_ino}
                   : db::FileIdentity{};
    };
    // The file first at the name, reached after the swap too.
    const QString kept = dir.filePath("kept.mdb");
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()), 0);
    const db::FileIdentity first = identity(path);
    const db::FileIdentity second = identity(other);
    const QString replacedUnread =
        "数据库文件在本程序打开它的过程中被另一个文件替换，本程序没有使用它。请重新启动本程序。";
    if (put.contains("relinked")) {
        // The database in a folder of its own, held open as the program's lock holds it; the other file
        // under the same name in another folder.
        const QString folder = dir.filePath("store");
        const QString elsewhere = dir.filePath("elsewhere");
        QVERIFY(QDir().mkdir(folder) && QDir().mkdir(elsewhere));
        const QString database = folder + "/data_link.mdb";
        const QString placed = elsewhere + "/data_link.mdb";
        QVERIFY(QFile::rename(path, database) && QFile::rename(other, placed));
        const db::Descriptor held(::open(QFile::encodeName(database).constData(), O_RDONLY | O_CLOEXEC));
        QVERIFY(held.isOpen());
        const QString link = dir.filePath("link.mdb");
        QVERIFY(QFile::link(database, link));
        // The system's notices of the other file opened, whatever its name.
        const int openings = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(::inotify_add_watch(openings, QFile::encodeName(placed).constData(), IN_OPEN) >= 0);
        const auto noticesGone = qScopeGuard([&] { ::close(openings); });
        // The link pointed elsewhere as its name is first resolved, or as it would be resolved a second time;
        // the folder made a link to the other folder as SQLite resolves the name it was handed.
        const bool throughFolder = put.startsWith("folder");
        const bool late = put.endsWith("late");
        try {
            const OnResolve another(throughFolder ? database : link, throughFolder || late ? 2 : 1, [&] {
                if (throughFolder) {
                    QFile::rename(folder, dir.filePath("kept"));
                    QFile::link(elsewhere, folder);
                } else {
                    QFile::remove(link);
                    QFile::link(placed, link);
                }
            });
            db::Database::open(throughFolder ? database : link, db::ExpectedFile(first, held.get()));
            QVERIFY2(late, "opened");
            QVERIFY(db::query("SELECT count(*) AS n FROM sqlite_master").value("n").toInt() > 0);
            db::Database::close();
        } catch (const db::DbError& error) {
            QVERIFY2(!late, qPrintable(error.description()));
            QCOMPARE(error.description(), replacedUnread);
        }
        char notice[sizeof(inotify_event) + NAME_MAX + 1];
        QCOMPARE(::read(openings, notice, sizeof notice), ssize_t(-1)); // none to read
        QCOMPARE(contents(placed), newcomer);
        return;
    }
    try {
        if (put == "before") {
            db::Database::open(path, second);
        } else {
            const SwapOnOpen swapping(path, other,
                                      put.startsWith("before the first read")
                                          ? SwapOnOpen::When::BeforeFirstRead
                                      : put.startsWith("before") ? SwapOnOpen::When::Before
                                      : put.startsWith("there")  ? SwapOnOpen::When::ThereAndBack
                                                                 : SwapOnOpen::When::After,
                                      kept);
            const QString linked = dir.filePath("linked");
            QVERIFY(QFile::link(dir.path(), linked));
            db::Database::open(put.contains("linked") ? linked + "/data_link.mdb" : path, first);
        }
        QFAIL("opened");
    } catch (const db::DbError& error) {
        // Once SQLite has read the file, the journal it found beside the name has been played into it.
        QCOMPARE(
            error.description(),
            put.startsWith("before the first read")
                ? QString(
                      "数据库文件在本程序打开它的过程中被另一个文件替换，本程序没有继续使用它。如果那个文件"
                      "是连同它的日志文件一起放过来的，这个日志已经在打开时被写进本程序原来打开的文件并被删除"
                      "："
                      "现在这个名称下的文件可能因此不完整，原来的文件（如果别处还有它）也可能已损坏。请管理员"
                      "先"
                      "检查数据库文件，必要时用最近的备份恢复，然后再启动本程序。")
                : replacedUnread);
    }
    QVERIFY(!db::Database::isOpen());
    if (put.startsWith("before the first read")) {
        // The other file lies at the name as it came; SQLite has played its journal into the file it holds.
        QCOMPARE(identity(path), second);
        QCOMPARE(contents(path), newcomer);
        return;
    }
    if (put.startsWith("there")) {
        // The first file is back at the name; the other's journal stays as it was, not rolled back.
        QCOMPARE(identity(path), first);
        QCOMPARE(contents(path), before);
        QCOMPARE(contents(path + "-journal"), journal);
        return;
    }
    QCOMPARE(identity(path), put == "before" ? first : second);
    QCOMPARE(contents(put == "before" ? other : path) + "|" + contents(path + "-journal"), placed);
    QCOMPARE(contents(kept), before);
}

void TestDatabaseLayer::olderDatabaseGetsTheOwnTablesWhenOpened_data() {
    QTest::addColumn<bool>("stockroom");
    QTest::addColumn<QString>("unchangeable"); // what the program may not write when it opens the file
    QTest::newRow("a stock-room database made before them") << true << "";
    QTest::newRow("another SQLite file, left as it is") << false << "";
    // The program starts on a file it may only read, and gets them before its first write once it can: a
    // file opened only to be read at the next start.
    QTest::newRow("a stock-room database made before them, unchangeable") << true << "file";
    QTest::newRow("a stock-room database made before them, in an unchangeable folder") << true << "folder";
}

void TestDatabaseLayer::olderDatabaseGetsTheOwnTablesWhenOpened() {
    QFETCH(bool, stockroom);
    QFETCH(QString, unchangeable);
    QTemporaryDir dir;
    const QString path = dir.filePath("data_link.mdb");
    TestDatabase::createAt(path);
    db::Database::open(path);
    const auto definition = [] {
        return db::columnValues("SELECT sql FROM sqlite_master WHERE name = 'open_entries'").join(u' ');
    };
    const QString supplied = definition();
    db::exec("DROP TABLE open_entries");
    if (!stockroom)
        db::exec("DROP TABLE hn_pass");
    db::Database::close();
    QVERIFY(!supplied.isEmpty());
    if (!unchangeable.isEmpty()) {
        std::optional<Unchangeable> made(std::in_place, unchangeable == "file" ? path : dir.path());
        if (!made->isSet())
            QSKIP("the system does not let this process make a file unchangeable");
        db::Database::open(path);
        QCOMPARE(definition(), QString());
        QCOMPARE(db::openEntries(db::Database::connection()).size(), 0);
        const auto refusedWith = [](const QString& said) {
            try {
                db::exec("INSERT INTO sys_jldw (jldw) VALUES ('桶')");
                QFAIL("written");
            } catch (const db::DbError& error) {
                QVERIFY2(error.description().startsWith(said), qPrintable(error.description()));
            }
        };
        refusedWith(unchangeable == "file" ? "无法写入 " + path + "：该文件是只读的或被设为不可更改"
                                           : "无法写入 " + dir.path() + "：该文件夹不允许写入新文件");
        made.reset();
        // The file opened only to be read stays so until the program starts again.
        if (unchangeable == "file")
            refusedWith("本程序启动时只能读取数据库文件 " + path + "，这次运行中不能写入");
        else
            db::exec("INSERT INTO sys_jldw (jldw) VALUES ('桶')");
        QCOMPARE(definition(), unchangeable == "file" ? QString() : supplied);
        db::Database::close();
    }
    for (int opening = 0; opening < 2; ++opening) { // a second opening finds it there
        db::Database::open(path);
        QCOMPARE(definition(), stockroom ? supplied : QString());
        db::Database::close();
    }
}

void TestDatabaseLayer::databaseSwitchedToWalTakesTheRollbackJournal_data() {
    QTest::addColumn<bool>("stockroom");
    QTest::newRow("a stock-room database") << true;
    QTest::newRow("another SQLite file, left as it is") << false;
}

// A database switched to WAL by hand, a confirmed document only in its log: opened, it takes the program's
// rollback journal, its log taken into the file, so that nothing of it stays beside the file however the
// program ends.
void TestDatabaseLayer::databaseSwitchedToWalTakesTheRollbackJournal() {
    QFETCH(bool, stockroom);
    QTemporaryDir dir;
    const QString path = dir.filePath("data_link.mdb");
    TestDatabase::createAt(path);
    // The first cell of a query, on a connection of its own that leaves the journal mode as it finds it.
    const auto firstCell = [](const QString& file, const char* sql) {
        sqlite3* connection = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &connection);
        sqlite3_stmt* statement = nullptr;
        QString cell;
        if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            cell = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(connection);
        return cell;
    };
    sqlite3* writer = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &writer), SQLITE_OK);
    QCOMPARE(sqlite3_exec(writer,
                          stockroom ? "PRAGMA journal_mode = WAL"
                                    : "DROP TABLE hn_pass; PRAGMA journal_mode = WAL",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(
                 writer,
                 "INSERT INTO ck_cprk_h (rkdh, djrq, ckmc) VALUES ('R0404190001', '2004-04-19', '成品仓库')",
                 nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(writer);
    QVERIFY(QFile::exists(path + "-wal"));

    db::Database::open(path);
    QCOMPARE(QFile::exists(path + "-wal"), !stockroom);
    // What the file alone holds, as a program that ends now, by any way, leaves it.
    const QString alone = dir.filePath("alone.mdb");
    QVERIFY(QFile::copy(path, alone));
    QCOMPARE(firstCell(alone, "SELECT count(*) FROM ck_cprk_h"), stockroom ? "1" : "0");
    db::Database::close();
    QVERIFY(!QFile::exists(path + "-wal"));
    QCOMPARE(firstCell(path, "PRAGMA journal_mode"), stockroom ? "delete" : "wal");
    QCOMPARE(firstCell(path, "SELECT rkdh FROM ck_cprk_h"), "R0404190001");
}

void TestDatabaseLayer::valIsAvailableToStatements() {
    TestDatabase database;
    const db::RecordSet result =
        db::query(QStringLiteral("SELECT val(?) AS a, val(?) AS b, val(NULL) AS c, val(?) AS d"),
                  {"12abc", " 3.5", "abc"});
    QCOMPARE(result.value("a").toDouble(), 12.0);
    QCOMPARE(result.value("b").toDouble(), 3.5);
    QCOMPARE(result.value("c").toDouble(), 0.0);
    QCOMPARE(result.value("d").toDouble(), 0.0);
}

void TestDatabaseLayer::matchesIsLikeForPatternsOfAnyLength_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matched");
    QTest::newRow("part of a name") << "Table"
                                    << "%ab%" << true;
    QTest::newRow("ASCII letters in either case") << "Table"
                                                  << "%AB%" << true;
    QTest::newRow("other letters as they are") << "Äpfel"
                                               << "ä%" << false;
    QTest::newRow("Chinese") << "餐桌"
                             << "%桌" << true;
    QTest::newRow("any run") << "Chair"
                             << "C%r" << true;
    QTest::newRow("anchored at the end") << "Chair"
                                         << "C%a" << false;
    QTest::newRow("one character") << "餐桌"
                                   << "__" << true;
    QTest::newRow("one character too many") << "餐桌"
                                            << "___" << false;
    QTest::newRow("in order") << "a-b-c"
                              << "%a%b%c%" << true;
    QTest::newRow("out of order") << "abc"
                                  << "%c%b%" << false;
    QTest::newRow("a run found again further on") << "aaab"
                                                  << "%aab" << true;
    // 桌 and 椅 begin with the same byte.
    QTest::newRow("characters that differ after their first byte") << "桌"
                                                                   << "椅" << false;
    QTest::newRow("found after a character that begins alike") << "桌椅"
                                                               << "%椅" << true;
    QTest::newRow("one character, then more") << "桌椅子"
                                              << "_椅%" << true;
    QTest::newRow("a bracket is a character") << "[a]"
                                              << "[a]" << true;
    QTest::newRow("empty value, any run") << ""
                                          << "%" << true;
    QTest::newRow("empty value, one character") << ""
                                                << "_" << false;
    QTest::newRow("empty pattern") << "a"
                                   << "" << false;
    const QString long17000(17000, u'餐');
    QTest::newRow("17,000 characters found") << long17000 + "桌" << u'%' + long17000 + u'%' << true;
    QTest::newRow("17,000 characters not found") << "餐桌" << u'%' + long17000 + u'%' << false;
    QTest::newRow("60,000 wildcards") << "Table" << QString(60000, u'%') << true;
}

// SQLite's LIKE refuses a pattern past 50,000 bytes; matches() takes any, and agrees with LIKE on the rest.
void TestDatabaseLayer::matchesIsLikeForPatternsOfAnyLength() {
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(bool, matched);
    TestDatabase database;
    QCOMPARE(db::query(QStringLiteral("SELECT matches(?, ?) AS m"), {value, pattern}).value("m").toBool(),
             matched);
    if (pattern.toUtf8().size() <= 50000)
        QCOMPARE(db::query(QStringLiteral("SELECT ? LIKE ? AS m"), {value, pattern}).value("m").toBool(),
                 matched);
    QVERIFY(db::query(QStringLiteral("SELECT matches(NULL, ?) AS m"), {pattern}).value("m").isNull());
}

void TestDatabaseLayer::textComparesWithoutCase() {
    TestDatabase database;
    QCOMPARE(db::query(QStringLiteral("SELECT * FROM hn_pass WHERE name = ?"), {"ADMIN"}).recordCount(), 1);
    QCOMPARE(db::query(QStringLiteral("SELECT * FROM hn_pass WHERE pass = ?"), {"ADMIN"}).recordCount(), 0);
}

void TestDatabaseLayer::failuresCarryTheDatabasesDescription() {
    TestDatabase database;
    try {
        db::query(QStringLiteral("SELECT * FROM no_such_table"));
        QFAIL("a failing statement must raise");
    } catch (const db::DbError& error) {
        QVERIFY2(error.description().contains("no_such_table"), qPrintable(error.description()));
    }
}

// A code typed twice in a record window is stopped only by the unique index; the clerk reads why in
// Chinese, and the database's own words stay for diagnosis.
void TestDatabaseLayer::aRepeatedCodeIsRefusedInChinese() {
    TestDatabase database;
    const QString insert = QStringLiteral("INSERT INTO sys_jldw (jlbh, jldw) VALUES (?, ?)");
    db::exec(insert, {"J0001", "个"});
    try {
        db::exec(insert, {"J0001", "件"});
        QFAIL("a repeated code must be refused");
    } catch (const db::DbError& error) {
        QVERIFY2(error.description().startsWith(QStringLiteral("该编号已经存在，不能重复，请核对！")),
                 qPrintable(error.description()));
        QVERIFY2(error.description().contains(QStringLiteral("sys_jldw.jlbh")),
                 qPrintable(error.description()));
    }
    QCOMPARE(db::query(QStringLiteral("SELECT COUNT(*) AS n FROM sys_jldw WHERE jlbh = 'J0001'"))
                 .value("n")
                 .toInt(),
             1);
}

void TestDatabaseLayer::failuresTheClerkMeetsAreSaidInChinese_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("sentence"); // empty: the database's words alone
    QTest::newRow("busy") << SQLITE_BUSY << "数据库文件正被占用，这次操作没有完成，请稍后再试。";
    QTest::newRow("locked") << SQLITE_LOCKED << "数据库文件正被占用，这次操作没有完成，请稍后再试。";
    QTest::newRow("read-only")
        << SQLITE_READONLY
        << "数据库文件是只读的，这次操作没有保存，请让管理员检查该文件及其文件夹的写入权限。";
    QTest::newRow("read-only, file moved")
        << SQLITE_READONLY_DBMOVED
        << "数据库文件在本程序打开它之后被移走、改名或替换，这次操作没有保存。请退出并重新启动本程序。";
    QTest::newRow("disk full") << SQLITE_FULL << "磁盘已满，这次操作没有保存，请腾出磁盘空间后再试。";
    QTest::newRow("damaged") << SQLITE_CORRUPT
                             << "数据库文件已损坏，请停止使用本系统，并请管理员用最近的备份恢复数据库。";
    QTest::newRow("not a database")
        << SQLITE_NOTADB << "数据库文件已损坏，请停止使用本系统，并请管理员用最近的备份恢复数据库。";
    QTest::newRow("i/o error") << SQLITE_IOERR
                               << "读写数据库文件时出错，这次操作没有完成，请检查磁盘或网络后再试。";
    QTest::newRow("write error") << SQLITE_IOERR_WRITE
                                 << "读写数据库文件时出错，这次操作没有完成，请检查磁盘或网络后再试。";
    QTest::newRow("cannot open") << SQLITE_CANTOPEN
                                 << "无法打开数据库文件或它的日志文件，这次操作没有完成，请让管理员检查该文件"
                                    "及其文件夹是否存在、能否写入。";
    QTest::newRow("repeated code") << SQLITE_CONSTRAINT_UNIQUE << "该编号已经存在，不能重复，请核对！";
    const QString otherFault = "数据库出错，这次操作没有完成，请把括号中的说明告诉管理员。";
    QTest::newRow("syntax") << SQLITE_ERROR << otherFault;
    QTest::newRow("other constraint") << SQLITE_CONSTRAINT_NOTNULL << otherFault;
    QTest::newRow("a check") << SQLITE_CONSTRAINT_CHECK << otherFault;
}

void TestDatabaseLayer::failuresTheClerkMeetsAreSaidInChinese() {
    QFETCH(int, code);
    QFETCH(QString, sentence);
    const QString words = QString::fromUtf8(sqlite3_errstr(code));
    QCOMPARE(db::failureDescription(code, words), sentence + "（" + words + "）");
}

// Another program in the middle of a write: the clerk is told to try again.
void TestDatabaseLayer::aFileInUseIsSaidInChinese() {
    TestDatabase database;
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(database.path()).constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    db::exec(QStringLiteral("PRAGMA busy_timeout = 0")); // at once, not after the usual wait
    try {
        db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('件')"));
        QFAIL("a write into a locked file must fail");
    } catch (const db::DbError& error) {
        QVERIFY2(error.description().startsWith(QStringLiteral("数据库文件正被占用")),
                 qPrintable(error.description()));
        QVERIFY2(error.description().endsWith(QStringLiteral("（database is locked）")),
                 qPrintable(error.description()));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

void TestDatabaseLayer::aDamagedFileIsSaidInChinese() {
    QTemporaryDir dir;
    QFile file(dir.filePath("data_link.mdb"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    try {
        db::Database::open(file.fileName());
        QFAIL("a damaged file must not open");
    } catch (const db::DbError& error) {
        QCOMPARE(error.description(),
                 QStringLiteral("数据库文件已损坏，请停止使用本系统，并请管理员用最近的备份恢复数据库。"
                                "（file is not a database）"));
    }
}

// Every window reads cells by these types: whole numbers, reals, text, and Null as a null text.
void TestDatabaseLayer::valuesKeepTheirTypesBothWays() {
    TestDatabase database;
    const db::RecordSet row = db::query(
        QStringLiteral(
            "SELECT ? AS whole, ? AS real, ? AS text, ? AS nulltext, ? AS empty, ? AS day, NULL AS none"),
        {42, 2.5, QStringLiteral("桌子"), QString(), QStringLiteral(""), QDate(2006, 12, 31)});
    QCOMPARE(row.value("whole").typeId(), QMetaType::LongLong);
    QCOMPARE(row.value("whole").toLongLong(), 42);
    QCOMPARE(row.value("real").typeId(), QMetaType::Double);
    QCOMPARE(row.value("real").toDouble(), 2.5);
    QCOMPARE(row.value("text").toString(), QStringLiteral("桌子"));
    QVERIFY(row.value("nulltext").isNull()); // a null QString binds as Null
    QVERIFY(!row.value("empty").isNull());
    QCOMPARE(row.value("empty").toString(), QString(""));
    QCOMPARE(row.value("day").toString(), QStringLiteral("2006-12-31"));
    QVERIFY(row.value("none").isNull());
    QCOMPARE(row.value("none").typeId(), QMetaType::QString);

    // A text repeated down a column reads the same in every row.
    db::exec(
        QStringLiteral("INSERT INTO sys_jldw (jlbh, jldw) VALUES ('1', '张'), ('2', '张'), ('3', '箱')"));
    const db::RecordSet units = db::query(QStringLiteral("SELECT jldw FROM sys_jldw ORDER BY jlbh"));
    QCOMPARE(units.valueAt(0, "jldw").toString(), QStringLiteral("张"));
    QCOMPARE(units.valueAt(1, "jldw").toString(), QStringLiteral("张"));
    QCOMPARE(units.valueAt(2, "jldw").toString(), QStringLiteral("箱"));
    QCOMPARE(db::exec(QStringLiteral("UPDATE sys_jldw SET jldw = ? WHERE jldw = ?"), {"件", "张"}), 2);
}

void TestDatabaseLayer::numbersOfEveryWidthBindAsNumbers_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");
    QTest::newRow("float, as written") << QVariant(0.1f) << "real"
                                       << "0.1";
    QTest::newRow("float, whole") << QVariant(-2.0f) << "real"
                                  << "-2.0";
    QTest::newRow("unsigned int") << QVariant(4000000000u) << "integer"
                                  << "4000000000";
    QTest::newRow("long") << QVariant::fromValue(long(-7)) << "integer"
                          << "-7";
    QTest::newRow("unsigned long") << QVariant::fromValue(ulong(12)) << "integer"
                                   << "12";
    QTest::newRow("unsigned long long") << QVariant(qulonglong(9223372036854775807ull)) << "integer"
                                        << "9223372036854775807";
    QTest::newRow("unsigned long long past the integers")
        << QVariant(qulonglong(18446744073709551615ull)) << "real"
        << "1.84467440737096e+19";
    QTest::newRow("short") << QVariant::fromValue(short(-300)) << "integer"
                           << "-300";
    QTest::newRow("unsigned short") << QVariant::fromValue(ushort(65535)) << "integer"
                                    << "65535";
    QTest::newRow("signed char") << QVariant::fromValue(qint8(-5)) << "integer"
                                 << "-5";
    QTest::newRow("unsigned char") << QVariant::fromValue(quint8(200)) << "integer"
                                   << "200";
    QTest::newRow("long long") << QVariant(qlonglong(-9223372036854775807ll)) << "integer"
                               << "-9223372036854775807";
}

void TestDatabaseLayer::numbersOfEveryWidthBindAsNumbers() {
    QFETCH(QVariant, value);
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    TestDatabase database;
    // Stored where the column takes any value as it comes.
    db::exec(QStringLiteral("CREATE TABLE kept (value)"));
    db::exec(QStringLiteral("INSERT INTO kept (value) VALUES (?)"), {value});
    const db::RecordSet row = db::query(QStringLiteral("SELECT typeof(value) AS kind, value FROM kept"));
    QCOMPARE(row.text("kind"), kind);
    QCOMPARE(db::query(QStringLiteral("SELECT CAST(value AS TEXT) AS shown FROM kept")).text("shown"),
             stored);
}

void TestDatabaseLayer::valuesOtherThanTheMarksAreRefused_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("said");
    const QString three = QStringLiteral("INSERT INTO sys_jldw (jlbh, jldw, beizhu) VALUES (?, ?, ?)");
    QTest::newRow("a value short") << three << QVariantList{"J1", "kg"} << "语句需要 3 个值，却给了 2 个";
    QTest::newRow("a value too many")
        << three << QVariantList{"J1", "kg", "", "x"} << "语句需要 3 个值，却给了 4 个";
    QTest::newRow("none for a mark") << three << QVariantList{} << "语句需要 3 个值，却给了 0 个";
    QTest::newRow("one for no mark") << "INSERT INTO sys_jldw (jlbh) VALUES ('J1')" << QVariantList{"J2"}
                                     << "语句需要 0 个值，却给了 1 个";
    QTest::newRow("a numbered mark twice, two values")
        << "INSERT INTO sys_jldw (jlbh, jldw) VALUES (?1, ?1)" << QVariantList{"J1", "J1"}
        << "语句需要 1 个值，却给了 2 个";
}

void TestDatabaseLayer::valuesOtherThanTheMarksAreRefused() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, said);
    TestDatabase database;
    for (const auto& run : std::initializer_list<std::function<void()>>{
             [&] { db::exec(sql, values); }, [&] { db::query(sql, values); },
             [&] { db::Statement(sql).forEachRow(values, [](const db::Row&) {}); }}) {
        try {
            run();
            QFAIL("the values were taken");
        } catch (const db::DbError& error) {
            QVERIFY2(error.description().contains(said), qPrintable(error.description()));
        }
    }
    QCOMPARE(db::query(QStringLiteral("SELECT count(*) AS n FROM sys_jldw")).value("n").toInt(), 0);
}

void TestDatabaseLayer::execCountsOnlyTheRowsItsStatementChanged_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("changed");
    QTest::newRow("a query") << "SELECT * FROM sys_jldw" << 0;
    QTest::newRow("a table's definition") << "CREATE TABLE kept (value)" << 0;
    QTest::newRow("an update that meets no row")
        << "UPDATE sys_jldw SET beizhu = 'x' WHERE jlbh = 'none'" << 0;
    QTest::newRow("an update of one row") << "UPDATE sys_jldw SET beizhu = 'x' WHERE jlbh = '1'" << 1;
    QTest::newRow("a delete of every row") << "DELETE FROM sys_jldw" << 2;
}

void TestDatabaseLayer::execCountsOnlyTheRowsItsStatementChanged() {
    QFETCH(QString, sql);
    QFETCH(int, changed);
    TestDatabase database;
    db::exec(QStringLiteral("INSERT INTO sys_jldw (jlbh, jldw) VALUES ('1', '张'), ('2', '箱')"));
    QCOMPARE(db::exec(QStringLiteral("UPDATE sys_jldw SET jldw = jldw")), 2);
    QCOMPARE(db::exec(sql), changed);
}

void TestDatabaseLayer::oneStatementPerCall() {
    TestDatabase database;
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             db::exec(QStringLiteral("DELETE FROM hn_pass; DELETE FROM sys_gsmc")));
    QCOMPARE(db::query(QStringLiteral("SELECT * FROM hn_pass")).recordCount(), 1);
    QCOMPARE(db::exec(QStringLiteral("UPDATE hn_pass SET name = name;  ")), 1);
}

void TestDatabaseLayer::transactionRollsBackWhenLeftWithoutCommit() {
    TestDatabase database;
    try {
        db::Transaction transaction;
        db::exec(QStringLiteral("INSERT INTO sys_jldw (jlbh, jldw) VALUES (?, ?)"), {"J0001", "kg"});
        db::exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        transaction.commit();
    } catch (const db::DbError&) {
    }
    QCOMPARE(db::query(QStringLiteral("SELECT * FROM sys_jldw")).recordCount(), 0);
    {
        db::Transaction transaction;
        db::exec(QStringLiteral("INSERT INTO sys_jldw (jlbh, jldw) VALUES (?, ?)"), {"J0001", "kg"});
        transaction.commit();
    }
    QCOMPARE(db::query(QStringLiteral("SELECT * FROM sys_jldw")).recordCount(), 1);
}

// Another program reading the file (a copy being taken) can hold off a commit past the wait: the action
// fails, and nothing of it stays open to swallow the actions after it.
void TestDatabaseLayer::aCommitRefusedByAReaderLeavesNoTransactionOpen() {
    TestDatabase database;
    sqlite3* reader = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(database.path()).constData(), &reader), SQLITE_OK);
    const auto readerOwnsAShare = [&] {
        return sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sys_jldw", nullptr, nullptr, nullptr);
    };
    QCOMPARE(readerOwnsAShare(), SQLITE_OK);
    db::exec(QStringLiteral("PRAGMA busy_timeout = 0")); // at once, not after the usual wait
    try {
        db::Transaction transaction;
        db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('a')"));
        transaction.commit();
        QFAIL("a commit held off by a reader must fail");
    } catch (const db::DbError& error) {
        QVERIFY2(error.description().startsWith(QStringLiteral("数据库文件正被占用")),
                 qPrintable(error.description()));
    }
    QCOMPARE(sqlite3_get_autocommit(db::sqliteHandle(db::Database::connection())), 1);
    QCOMPARE(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        db::Transaction transaction;
        db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('b')"));
        transaction.commit();
    }
    // What the next action stored is on the file, for every other reader to see.
    sqlite3_stmt* statement = nullptr;
    QCOMPARE(sqlite3_prepare_v2(reader, "SELECT group_concat(jldw) FROM sys_jldw", -1, &statement, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
    QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
             QStringLiteral("b"));
    sqlite3_finalize(statement);
    sqlite3_close(reader);
}

void TestDatabaseLayer::transactionsNest() {
    TestDatabase database;
    {
        db::Transaction outer;
        db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('a')"));
        {
            db::Transaction inner;
            db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('b')"));
        } // inner rolled back
        outer.commit();
    }
    const db::RecordSet rows = db::query(QStringLiteral("SELECT jldw FROM sys_jldw"));
    QCOMPARE(rows.recordCount(), 1);
    QCOMPARE(rows.text("jldw"), QStringLiteral("a"));
}

void TestDatabaseLayer::snapshotReplacesTheTargetWhole() {
    TestDatabase database;
    db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('件')"));
    const QString target = database.folder() + "/copy.mdb";
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous copy");
    old.close();
    db::snapshotTo(target);
    // Made by SQLite as it makes any database file, with the access of a new one.
    const QString made = database.folder() + "/made.mdb";
    sqlite3* maker = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(made).constData(), &maker), SQLITE_OK);
    sqlite3_close(maker);
    QCOMPARE(QFile::permissions(target), QFile::permissions(made));
    const QString original = database.path();
    db::Database::open(target);
    QCOMPARE(db::query(QStringLiteral("SELECT jldw FROM sys_jldw")).text("jldw"), QStringLiteral("件"));
    db::Database::open(original);
    QCOMPARE(QDir(database.folder()).entryList({"copy.mdb.*"}, QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestDatabaseLayer)
// A restore puts a new file in place of the database; it must stay readable to whoever could read it.
void TestDatabaseLayer::restoreKeepsTheDatabasesAccess() {
    TestDatabase database;
    const QFileDevice::Permissions shared =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(database.path(), shared));
    const QString backup = QDir(database.folder()).filePath("backup.mdb");
    db::snapshotTo(backup);
    db::restoreDatabase(backup, restoreMoment());
    QCOMPARE(QFile::permissions(database.path()) &
                 (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
             shared);
    QVERIFY(db::Database::isOpen());
}

// The restore opens the database again once it has written it, through the program's lock on it: a file put
// at its name meanwhile is not opened at all, and the restore says the database was replaced.
void TestDatabaseLayer::aFilePutInPlaceAsARestoreReopensIsNotOpened() {
    TestDatabase database;
    QVERIFY(lockAsTheStartDoes(database.path()));
    const QString backup = database.folder() + "/backup.mdb";
    db::snapshotTo(backup);
    const QString other = database.folder() + "/other.mdb";
    TestDatabase::createAt(other);
    // The system's notices of the other file opened, whatever its name.
    const int openings = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(::inotify_add_watch(openings, QFile::encodeName(other).constData(), IN_OPEN) >= 0);
    const auto noticesGone = qScopeGuard([&] { ::close(openings); });
    try {
        const SwapOnOpen swapping(database.path(), other, SwapOnOpen::When::Before, QString());
        db::restoreDatabase(backup, restoreMoment());
        QFAIL("restored");
    } catch (const db::DbError& error) {
        QVERIFY2(error.description().contains("数据库文件在本程序打开它的过程中被另一个文件替换"),
                 qPrintable(error.description()));
        // The data were written into the file no longer at the name: the data as they were are in the kept
        // copy.
        const QString kept = database.folder() + "/" + db::keptCopyName(restoreMoment());
        QVERIFY2(error.description().contains("恢复前的数据库另存在 " + kept + "。"),
                 qPrintable(error.description()));
        QVERIFY(QFile::exists(kept));
    }
    char notice[sizeof(inotify_event) + NAME_MAX + 1];
    QCOMPARE(::read(openings, notice, sizeof notice), ssize_t(-1)); // none to read
}

// The restore copies and checks the chosen file, which takes its time on a big file, and checks the database
// file again right before it writes it: a file moved over it meanwhile is said as such, not as a file that
// may only be read, and neither file is written.
void TestDatabaseLayer::restoreChecksTheDatabaseAgainBeforeItWrites() {
    TestDatabase database;
    const QString backup = database.folder() + "/backup.mdb";
    db::snapshotTo(backup);
    db::exec("INSERT INTO sys_jldw (jldw) VALUES ('箱')");
    const QString other = database.folder() + "/other.mdb";
    TestDatabase::createAt(other);
    const auto contents = [](const QString& file) {
        QFile reading(file);
        return reading.open(QIODevice::ReadOnly) ? reading.readAll() : QByteArray();
    };
    const QByteArray theirs = contents(other);
    const QString held = database.folder() + "/held.mdb"; // the database file, under the name it keeps
    try {
        db::restoreDatabase(backup, restoreMoment(), [&](db::Connection) {
            QCOMPARE(
                ::link(QFile::encodeName(database.path()).constData(), QFile::encodeName(held).constData()),
                0);
            QCOMPARE(::rename(QFile::encodeName(other).constData(),
                              QFile::encodeName(database.path()).constData()),
                     0);
        });
        QFAIL("restored");
    } catch (const db::DbError& error) {
        QVERIFY2(error.description().startsWith("数据库文件 " + database.path() +
                                                " 已在本程序之外被替换、移走或删除，这次操作没有保存。"),
                 qPrintable(error.description()));
    }
    QCOMPARE(contents(database.path()), theirs);
    db::Database::open(held);
    QCOMPARE(db::query("SELECT jldw FROM sys_jldw").text("jldw"), QString("箱"));
}

// Another file moved over the database, or the database moved away, while the program runs: what it
// writes would go into a file nobody opens again, so nothing is written and the clerk is told to start
// the program again. A second name given to the file: a kill in the middle of the write would leave the
// journal beside one name only, so nothing is written until one name is left. The file made unchangeable:
// the file's reason is said before SQLite begins, which would leave its journal beside a file it could not
// roll back, locking out every program, even one that only reads. Reading goes on.
void TestDatabaseLayer::fileReplacedOutsideTheProgramTakesNoWrite_data() {
    QTest::addColumn<QString>("outside"); // what happens to the file
    QTest::addColumn<QString>("write");   // how the program writes
    QTest::addColumn<QString>("said");
    const QString replaced = "已在本程序之外被替换、移走或删除，这次操作没有保存。请退出并重新启动本程序。";
    const QString unchangeable =
        "：该文件是只读的或被设为不可更改，请管理员解除该文件的只读或不可更改设置后再试。（";
    QTest::newRow("a copy moved over it, a transaction") << "replaced"
                                                         << "transaction" << replaced;
    QTest::newRow("a copy moved over it, a statement of its own") << "replaced"
                                                                  << "statement" << replaced;
    // SQLite calls a plain BEGIN and a SAVEPOINT read-only, and the writes after them run inside the
    // transaction they open.
    QTest::newRow("a copy moved over it, BEGIN before the write") << "replaced"
                                                                  << "begin" << replaced;
    QTest::newRow("a copy moved over it, a bare SAVEPOINT before the write") << "replaced"
                                                                             << "savepoint" << replaced;
    QTest::newRow("moved away, a transaction") << "moved"
                                               << "transaction" << replaced;
    QTest::newRow("moved away, a statement of its own") << "moved"
                                                        << "statement" << replaced;
    const QString secondName =
        "，这次操作没有保存：该文件另有硬链接（共 2 个名称）。程序崩溃时留在一个名称旁的日志，"
        "从另一个名称打开时找不到，数据会因此损坏，所以不能这样使用。";
    QTest::newRow("a second name given to it, a transaction") << "second name"
                                                              << "transaction" << secondName;
    QTest::newRow("a second name given to it, a statement of its own") << "second name"
                                                                       << "statement" << secondName;
    QTest::newRow("made unchangeable, a transaction") << "unchangeable"
                                                      << "transaction" << unchangeable;
    QTest::newRow("made unchangeable, a statement of its own") << "unchangeable"
                                                               << "statement" << unchangeable;
    // The superuser is let through by the folder's mode, not by the attribute: SQLite could not make its
    // journal there, and would say no more than that it could not open it. No granting of rights mends it.
    const QString folderRefuses =
        "：该文件夹不允许写入新文件（它可能被设为不可更改或只能追加），请管理员解除这个设置后再试。（";
    QTest::newRow("its folder made unchangeable, a transaction") << "unchangeable folder"
                                                                 << "transaction" << folderRefuses;
    QTest::newRow("its folder made unchangeable, a statement of its own") << "unchangeable folder"
                                                                          << "statement" << folderRefuses;
}

void TestDatabaseLayer::fileReplacedOutsideTheProgramTakesNoWrite() {
    QFETCH(QString, outside);
    QFETCH(QString, write);
    QFETCH(QString, said);
    TestDatabase database;
    const QDir folder(database.folder());
    const QString copy = folder.filePath("copy.mdb");
    db::snapshotTo(copy);
    std::optional<Unchangeable> unchangeable;
    QString held = database.path(); // the file the program has open, to look into it afterwards
    const QString secondName = folder.filePath("second.mdb");
    const QString away = folder.filePath("away.mdb");
    if (outside.startsWith("unchangeable")) {
        if (!unchangeable.emplace(outside == "unchangeable" ? database.path() : database.folder()).isSet())
            QSKIP("the system does not let this process make a file unchangeable");
    } else if (outside == "second name") {
        QCOMPARE(
            ::link(QFile::encodeName(database.path()).constData(), QFile::encodeName(secondName).constData()),
            0);
    } else {
        // Another name of it.
        held = folder.filePath("held.mdb");
        QCOMPARE(::link(QFile::encodeName(database.path()).constData(), QFile::encodeName(held).constData()),
                 0);
        // As mv does it.
        const QString from = outside == "replaced" ? copy : database.path();
        const QString to = outside == "replaced" ? database.path() : away;
        QCOMPARE(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    }
    try {
        if (write == "transaction") {
            db::Transaction transaction;
            db::exec("INSERT INTO sys_jldw (jldw) VALUES ('桶')");
            transaction.commit();
        } else if (write == "begin") {
            db::exec("BEGIN");
            db::exec("INSERT INTO sys_jldw (jldw) VALUES ('桶')");
            db::exec("COMMIT");
        } else if (write == "savepoint") {
            db::exec("SAVEPOINT outside");
            db::exec("INSERT INTO sys_jldw (jldw) VALUES ('桶')");
            db::exec("RELEASE outside");
        } else {
            db::exec("INSERT INTO sys_jldw (jldw) VALUES ('桶')");
        }
        QFAIL("written");
    } catch (const db::DbError& error) {
        QVERIFY2(
            error.description().startsWith(QStringLiteral("数据库文件 %1 ").arg(database.path()) + said) ||
                error.description().startsWith("无法写入 " + database.path() + said) ||
                error.description().startsWith("无法写入 " + database.folder() + said),
            qPrintable(error.description()));
    }
    QCOMPARE(db::query("SELECT count(*) AS n FROM sys_jldw").value("n").toInt(), 0); // reading goes on
    QVERIFY(!QFile::exists(database.path() + "-journal"));
    unchangeable.reset();
    for (const QString& otherName : {secondName, away}) // one name left
        QFile::remove(otherName);
    db::Database::open(held);
    QCOMPARE(db::query("SELECT count(*) AS n FROM sys_jldw").value("n").toInt(), 0);
    db::exec("INSERT INTO sys_jldw (jldw) VALUES ('桶')"); // the file opened now takes it
    QCOMPARE(db::query("SELECT count(*) AS n FROM sys_jldw").value("n").toInt(), 1);
}

#include "tst_database.moc"
