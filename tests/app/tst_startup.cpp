#include "app/appcontext.h"
#include "app/companyvalues.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/statements/sql.h"
#include "app/shell/mainwindow.h"
#include "app/shell/startup.h"
#include "app/shell/windowregistry.h"
#include "tests/support/accessfile.h"
#include "tests/support/diskstandin.h"
#include "tests/support/hotjournal.h"
#include "tests/support/longpath.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/privatemount.h"
#include "tests/support/restoreleftovers.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"
#include "tests/support/unchangeable.h"
#include "tests/support/vfsstandin.h"
#include "tests/support/writeopenings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init() { app::context() = {}; }
    void companyValues_data();
    void companyValues();
    void missingDatabaseEndsWithAMessageNamingTheFile_data();
    void missingDatabaseEndsWithAMessageNamingTheFile();
    void wrongFileEndsTheStartSayingWhatItIs_data();
    void wrongFileEndsTheStartSayingWhatItIs();
    void fileThatCannotBeJudgedIsLeftAsItIs_data();
    void fileThatCannotBeJudgedIsLeftAsItIs();
    void ownFileStartsAsSqliteReadsIt_data();
    void ownFileStartsAsSqliteReadsIt();
    void fileSwappedInWhileItIsJudgedIsNeverOpenedToWrite_data();
    void fileSwappedInWhileItIsJudgedIsNeverOpenedToWrite();
    void withoutProcTheJudgedFileIsNotOpenedToWrite();
    void viewsAKilledStartLeftGoAtTheNextStart();
    void aTemporaryFolderNamedRelativelyIsNotTheWorkingFolder();
    void unfinishedWriteInAFolderThatRefusesItIsSaid_data();
    void unfinishedWriteInAFolderThatRefusesItIsSaid();
    void logInRunsOverTheShownMainWindow();
    void secondProgramOnTheFileEndsBeforeItsLogIn_data();
    void secondProgramOnTheFileEndsBeforeItsLogIn();
    void startsInAFolderItCannotWriteTo();
};

using Row = QVariantList; // yymc, jybm, yydz, phone, fax, http

namespace {

bool run(sqlite3* connection, const char* sql) {
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Leaves at path the SQLite file written, as a program killed in the middle of a transaction leaves it:
// pages of the transaction spilled into the file by a small cache, its rollback journal hot beside it.
void leaveHotJournal(const QString& written, const QString& path) {
    sqlite3* writer = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(written).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    const auto closing = qScopeGuard([writer] { sqlite3_close(writer); });
    QVERIFY(copyWithHotJournal(writer, written, path, spilledRows));
}

// Leaves at path a copy of the database at source made in WAL mode by a tool of another kind, its tables
// only in the log beside the file.
void leaveTablesInLog(const QString& source, const QString& path) {
    sqlite3* from = nullptr;
    sqlite3* copy = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    const auto closing = qScopeGuard([&] {
        sqlite3_close(from);
        sqlite3_close(copy);
    });
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &copy), SQLITE_OK);
    QVERIFY(run(copy, "PRAGMA journal_mode = WAL; CREATE TABLE first (x); DROP TABLE first; "
                      "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint = 0"));
    QCOMPARE(sqlite3_db_config(copy, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", from, "main");
    QVERIFY(backup);
    QCOMPARE(sqlite3_backup_step(backup, -1), SQLITE_DONE);
    QCOMPARE(sqlite3_backup_finish(backup), SQLITE_OK);
}

// What another program's file of that kind has beside it.
Leftover leftoverOf(const QString& kind) {
    return kind.contains("tables changed") ? Leftover::HotJournalOverTables
           : kind.endsWith("hot journal")  ? Leftover::HotJournal
           : kind.endsWith("log")          ? Leftover::Log
                                           : Leftover::None;
}

// The folder the program makes its temporary files in, a fresh one for the object's lifetime, and when it
// was last changed: nothing made in it, even if removed again, leaves that as it was.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const QString& path) : m_before(qgetenv("TMPDIR")), m_path(path) {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolder() { qputenv("TMPDIR", m_before); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // When the folder's entries last changed, to the nanosecond.
    QByteArray changed() const {
        struct stat status {};
        if (::stat(QFile::encodeName(m_path).constData(), &status) != 0)
            return {};
        return QByteArray::number(qint64(status.st_mtim.tv_sec)) + "." +
               QByteArray::number(qint64(status.st_mtim.tv_nsec));
    }

private:
    QByteArray m_before;
    QString m_path;
};

// SQLite's file system, which swaps the file at database, with what lies beside it, for the one at other
// (moved to database's name) once the first view of the database that only reads it is closed: the file
// judged goes aside to judged.mdb.
class SwapAfterLook {
public:
    SwapAfterLook(const QString& database, const QString& other)
        : m_standIn("swap-after-look", open, s_base) {
        s_database = QFile::encodeName(QFileInfo(database).canonicalFilePath());
        s_other = QFile::encodeName(other);
        s_closed = false;
    }

private:
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        const int opened = s_base->xOpen(s_base, name, file, flags, outFlags);
        if (opened == SQLITE_OK && file->pMethods && !s_closed && (flags & SQLITE_OPEN_MAIN_DB) &&
            (flags & SQLITE_OPEN_READONLY) && name && s_database == name) {
            s_baseMethods = copyFileMethods(file, s_methods);
            s_methods.xClose = close;
        }
        return opened;
    }
    static int close(sqlite3_file* file) {
        const int closed = s_baseMethods->xClose(file);
        if (!std::exchange(s_closed, true)) {
            const QByteArray aside = s_database.left(s_database.lastIndexOf('/') + 1) + "judged.mdb";
            for (const QByteArray suffix : {"", "-journal", "-wal"}) {
                ::rename((s_database + suffix).constData(), (aside + suffix).constData());
                ::rename((s_other + suffix).constData(), (s_database + suffix).constData());
            }
        }
        return closed;
    }

    DefaultVfsStandIn m_standIn;
    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_io_methods s_methods{};
    static inline const sqlite3_io_methods* s_baseMethods = nullptr;
    static inline QByteArray s_database;
    static inline QByteArray s_other;
    static inline bool s_closed = false;
};

// Starts the program on the database at path; whether it got as far as the log-in.
bool startsOn(const QString& path) {
    shell::WindowRegistry registry;
    bool loggedIn = false;
    shell::Startup startup(registry, {.databasePath = path, .pauseMs = 0, .logIn = [&](shell::MainWindow&) {
                                          loggedIn = true;
                                          return true;
                                      }});
    return startup.run() && loggedIn;
}

// SQLite's file system, under which the file at path is left, the moment SQLite first reads it, as another
// program that wrote back the bytes that were there leaves it: only the time of its last write, a second
// later, tells.
class WrittenAsRead {
public:
    explicit WrittenAsRead(const QString& path) : m_standIn("written as read", open, s_base) {
        s_path = QFile::encodeName(QFileInfo(path).canonicalFilePath());
        s_written = false;
    }

private:
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        const int opened = s_base->xOpen(s_base, name, file, flags, outFlags);
        if (opened == SQLITE_OK && file->pMethods && (flags & SQLITE_OPEN_MAIN_DB) && name &&
            s_path == name) {
            s_baseMethods = copyFileMethods(file, s_methods);
            s_methods.xRead = read;
        }
        return opened;
    }
    static int read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
        struct stat status {};
        if (!std::exchange(s_written, true) && ::stat(s_path.constData(), &status) == 0) {
            const struct timespec times[2] = {{0, UTIME_OMIT},
                                              {status.st_mtim.tv_sec + 1, status.st_mtim.tv_nsec}};
            ::utimensat(AT_FDCWD, s_path.constData(), times, 0);
        }
        return s_baseMethods->xRead(file, data, amount, offset);
    }

    DefaultVfsStandIn m_standIn;
    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_io_methods s_methods{};
    static inline const sqlite3_io_methods* s_baseMethods = nullptr;
    static inline QByteArray s_path;
    static inline bool s_written = false;
};

// The process id of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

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
    app::readCompanyValues(context);
    QCOMPARE((QStringList{context.companyName, context.companyEname, context.companyAddr,
                          context.companyPhone, context.companyFax, context.companyWeb}),
             expected);
}

// A name that leads to no file is said as what it is: nothing there, a link to where nothing is, links that
// lead round in a loop.
void TestStartup::missingDatabaseEndsWithAMessageNamingTheFile_data() {
    QTest::addColumn<QString>("link"); // where a link at the database's name leads, none without one
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing there") << QString() << "：文件不存在";
    QTest::newRow("a link to a missing file")
        << "%DIR%/moved/data_link.mdb"
        << "：这个名称是符号链接，它指向的 %DIR%/moved/data_link.mdb 不存在。";
    QTest::newRow("links in a loop") << "%DIR%/data_link.mdb"
                                     << "：这个名称或它所在的路径中的符号链接绕成了一个圈";
    // The database opens no file whose journal's name is longer than it takes, and says no more of it.
    for (const int bytes : {505, 511})
        QTest::newRow(qPrintable(QStringLiteral("a link to a database of a name of %1 bytes").arg(bytes)))
            << QStringLiteral("long %1").arg(bytes) << "：文件名或路径太长，数据库无法打开这个文件。";
}

void TestStartup::missingDatabaseEndsWithAMessageNamingTheFile() {
    QFETCH(QString, link);
    QFETCH(QString, said);
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    const QString path = dir.filePath("data_link.mdb");
    QTemporaryDir elsewhere;
    if (link.startsWith("long ")) {
        link = pathOfLength(elsewhere.path(), link.mid(5).toInt(), "/data_link.mdb");
        QVERIFY(!link.isEmpty());
        // Made where the database opens it, then given its long name.
        TestDatabase::createAt(elsewhere.filePath("short.mdb"));
        QCOMPARE(::rename(QFile::encodeName(elsewhere.filePath("short.mdb")).constData(),
                          QFile::encodeName(link).constData()),
                 0);
    }
    if (!link.isNull())
        QVERIFY(QFile::link(link.replace("%DIR%", dir.path()), path));
    bool loggedIn = false;
    shell::WindowRegistry registry;
    shell::Startup startup(registry, {.databasePath = path, .pauseMs = 0, .logIn = [&](shell::MainWindow&) {
                                          loggedIn = true;
                                          return true;
                                      }});
    QVERIFY(!startup.run());
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.last().text.startsWith("无法使用数据库 " + path + said.replace("%DIR%", dir.path())),
             qPrintable(prompter.last().text));
    QCOMPARE(prompter.last().icon, ui::Icon::None);
    QCOMPARE(prompter.exits, QList<int>{1});
    QVERIFY(!loggedIn);
    QVERIFY(!startup.mainWindow());
    QCOMPARE(folderEntries(dir.path()), link.isNull() ? QStringList{} : QStringList{"data_link.mdb"});
}

// What lies at the database's name is said as what it is, and left as it is: SQLite's words would call an
// Access file damaged, and another program's database one with a table missing; an empty file would be
// taken for an empty database and written; a pipe would keep the start waiting for a writer.
void TestStartup::wrongFileEndsTheStartSayingWhatItIs_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    const QString access =
        "：该文件是原系统的 Access 格式数据库，不是本系统的 SQLite 数据库。本程序不能打开原系统的 Access "
        "格式数据库。请按说明文件（README）中“从原系统的 Access 数据库转过来”一节";
    const QString foreign =
        "本程序没有使用也没有改动它。请把本系统的数据库文件（或它最近的备份）放到这个位置后"
        "再启动本程序。";
    const QString notRegular = "：这个名称不是普通文件（而是文件夹、管道或设备），不是数据库文件。";
    QTest::newRow("an Access database (Jet)") << "Jet" << access;
    QTest::newRow("an Access database (ACE)") << "ACE" << access;
    QTest::newRow("another program's SQLite database")
        << "foreign"
        << "：该文件不是本系统的数据库（它缺少本系统的数据表）。" + foreign;
    QTest::newRow("another program's SQLite database, its log not yet taken in")
        << "foreign, log"
        << "：该文件不是本系统的数据库（它缺少本系统的数据表）。" + foreign;
    QTest::newRow("another program's SQLite database, a write of it cut short")
        << "foreign, hot journal"
        << "：该文件不是本系统的数据库（它缺少本系统的数据表）。" + foreign;
    // Its tables' definitions torn too: read as it lies, without its journal rolled back, it is no database.
    QTest::newRow("another program's SQLite database, a change of its tables cut short")
        << "foreign, tables changed, hot journal"
        << "：该文件不是本系统的数据库（它缺少本系统的数据表）。" + foreign;
    // Read without a lock while another program writes it: what was read may be torn, and tells nothing.
    const QString beingWritten =
        "：这个文件在本程序查看它的时候正被另一个程序改写，无法判断它是不是本系统的数据库。"
        "本程序没有使用也没有改动它。请等那个程序写完后再试。";
    QTest::newRow("another program's SQLite database, written as it is read")
        << "foreign, written as read" << beingWritten;
    // A log another program writes each time the program opens it: no copy holds it whole.
    QTest::newRow("another program's SQLite database, its log written as it is copied")
        << "foreign, log changing" << beingWritten;
    // SQLite would read it with what lies at its journal's name, and cannot: no copy is made to judge it.
    QTest::newRow("another program's SQLite database, a folder at its journal's name")
        << "foreign, journal folder"
        << "：这个文件旁边的 data_link.mdb-journal 是符号链接、文件夹、管道或设备，而 SQLite 读这个文件时要"
           "把它当作日志来读，所以无法判断这个文件是不是本系统的数据库，也不能写入它。本程序没有使用也没有"
           "改动它们。请管理员把 data_link.mdb-journal 移走后再试。";
    QTest::newRow("an empty file") << "empty"
                                   << "：该文件是空文件（0 字节），不是本系统的数据库。" + foreign;
    const QString notSqlite =
        "：该文件不是 SQLite 数据库文件，所以不是本系统的数据库（或者已严重损坏）。" + foreign;
    QTest::newRow("a text file") << "text" << notSqlite;
    QTest::newRow("a zip file") << "zip" << notSqlite;
    QTest::newRow("a folder") << "folder" << notRegular;
    QTest::newRow("a named pipe") << "pipe" << notRegular;
}

void TestStartup::wrongFileEndsTheStartSayingWhatItIs() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    const QString path = dir.filePath("data_link.mdb");
    // Another program writing the log each time the program opens it: no copy holds it as it was at one
    // moment.
    std::optional<AfterOpen> logWriter;
    if (kind == "Jet" || kind == "ACE") {
        writeAccessFile(path, kind);
    } else if (kind.startsWith("foreign")) {
        QVERIFY(writeForeignDatabase(path, leftoverOf(kind)));
        if (kind.endsWith("journal folder"))
            QVERIFY(QDir(dir.path()).mkdir("data_link.mdb-journal"));
        if (kind.endsWith("log changing")) {
            writeFile(path + "-wal", "a log");
            logWriter.emplace(
                QRegularExpression("data_link\\.mdb-wal"),
                [&, count = 0](const QString&) mutable {
                    const QByteArray bytes = QByteArray::number(++count);
                    const int log = ::open(QFile::encodeName(path + "-wal").constData(), O_WRONLY | O_TRUNC);
                    QCOMPARE(::write(log, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
                    ::close(log);
                },
                true);
        }
    } else if (kind == "empty") {
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    } else if (kind == "text") {
        writeFile(path, "品名,数量\n椅子,3\n");
    } else if (kind == "zip") {
        writeFile(path, QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + QByteArray(200, 'z'));
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("data_link.mdb"));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // The file and what SQLite would take in from beside it: a log, a journal.
    const QString companion = kind.endsWith("log") ? "-wal" : kind.endsWith("hot journal") ? "-journal" : "";
    const auto contents = [&] {
        return contentsOf(path) + (companion.isEmpty() ? QByteArray() : "|" + contentsOf(path + companion));
    };
    if (!companion.isEmpty())
        QVERIFY(!contentsOf(path + companion).isEmpty());
    const QByteArray before = contents();
    const QStringList entries = folderEntries(dir.path());
    WriteOpenings openings(dir.path());
    std::optional<WrittenAsRead> writer;
    if (kind.endsWith("written as read"))
        writer.emplace(path);

    // The system's notices of the pipe opened: a program writing into it waits for a reader, which the start
    // must not be.
    const int pipeOpenings = kind == "pipe" ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1;
    if (kind == "pipe")
        QVERIFY(::inotify_add_watch(pipeOpenings, QFile::encodeName(path).constData(), IN_OPEN) >= 0);
    const auto noticesGone = qScopeGuard([&] {
        if (pipeOpenings >= 0)
            ::close(pipeOpenings);
    });
    bool loggedIn = false;
    shell::WindowRegistry registry;
    shell::Startup startup(registry, {.databasePath = path, .pauseMs = 0, .logIn = [&](shell::MainWindow&) {
                                          loggedIn = true;
                                          return true;
                                      }});
    QVERIFY(!startup.run());
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.last().text.startsWith("无法使用数据库 " + path + said),
             qPrintable(prompter.last().text));
    for (const char* sqliteWords : {"file is not a database", "no such table", "已损坏", "文件不存在"})
        QVERIFY2(!prompter.last().text.contains(sqliteWords), qPrintable(prompter.last().text));
    QCOMPARE(prompter.exits, QList<int>{1});
    QVERIFY(!loggedIn);
    QVERIFY(!db::Database::isOpen());
    QCOMPARE(contents(), before);
    QCOMPARE(folderEntries(dir.path()), entries);
    // None but the log the other program wrote.
    QCOMPARE(openings.names(), logWriter ? QStringList{"data_link.mdb-wal"} : QStringList{});
    if (pipeOpenings >= 0) {
        char notice[sizeof(inotify_event) + NAME_MAX + 1];
        QCOMPARE(::read(pipeOpenings, notice, sizeof notice), ssize_t(-1)); // none to read
    }
}

// Another program's file that a view of it as it lies does not show to be this system's, with a journal or
// log beside it: read in a private copy in the temporary folder, and where none can be made or opened
// there, refused with what the folder lacked, the file and what lies beside it untouched.
void TestStartup::fileThatCannotBeJudgedIsLeftAsItIs_data() {
    QTest::addColumn<int>("leftover");
    QTest::addColumn<QString>("temporary"); // what the temporary folder is
    QTest::addColumn<QString>("named");     // what comes before the folder's name
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("made"); // whether the copy's folder was made in the temporary folder
    const int journal = int(Leftover::HotJournal);
    const int log = int(Leftover::Log);
    const QString write = "无法写入 ";
    QTest::newRow("a write cut short, no temporary folder")
        << journal << "missing" << write << "文件夹不存在" << false;
    QTest::newRow("a write cut short, an unchangeable temporary folder")
        << journal << "unchangeable" << write << "该文件夹不允许写入新文件" << false;
    QTest::newRow("a write cut short, a full temporary folder")
        << journal << "size=4k" << write << "磁盘已满" << true;
    QTest::newRow("a write cut short, a read-only temporary folder")
        << journal << "ro" << write << "该位置是只读的" << false;
    QTest::newRow("its log not taken in, a full temporary folder")
        << log << "size=4k" << write << "磁盘已满" << true;
    QTest::newRow("its log not taken in, an unchangeable temporary folder")
        << log << "unchangeable" << write << "该文件夹不允许写入新文件" << false;
    // A path SQLite cannot open a file by, though the folder takes the copy: nothing is copied for nothing.
    QTest::newRow("a write cut short, a temporary folder of too long a path")
        << journal << "long path"
        << "临时文件夹 "
        << "的路径太长，数据库无法打开其中的文件：在那里复制的文件，完整路径有" << false;
}

void TestStartup::fileThatCannotBeJudgedIsLeftAsItIs() {
    QFETCH(int, leftover);
    QFETCH(QString, temporary);
    QFETCH(QString, named);
    QFETCH(QString, said);
    QFETCH(bool, made);
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    const QString path = dir.filePath("data_link.mdb");
    QVERIFY(writeForeignDatabase(path, Leftover(leftover)));
    const QString companion = Leftover(leftover) == Leftover::Log ? "-wal" : "-journal";
    const QByteArray before = contentsOf(path) + "|" + contentsOf(path + companion);
    const QStringList entries = folderEntries(dir.path());
    QTemporaryDir scratch;
    // A long path: longer, with the copy's folder and name, than SQLite opens a file by, in names of 150
    // bytes.
    const QString folder = scratch.filePath(temporary == "long path"
                                                ? QStringList(3, QString(150, u'd')).join(u'/') + "/temporary"
                                                : "temporary");
    std::optional<Unchangeable> unchangeable;
    std::optional<PrivateMount> disk;
    if (temporary == "long path") {
        QVERIFY(QDir().mkpath(folder));
    } else if (temporary == "unchangeable") {
        QVERIFY(QDir().mkpath(folder));
        if (!unchangeable.emplace(folder).isSet())
            QSKIP("the system does not let this process make a folder unchangeable");
    } else if (temporary != "missing" &&
               !disk.emplace(PrivateMount::memoryDisk(folder, qPrintable(temporary))).isMounted()) {
        QSKIP("the system does not let this process mount a file system");
    }
    const TemporaryFolder temporaryFolder(folder);
    const QByteArray changed = temporaryFolder.changed();
    WriteOpenings openings(dir.path());
    QVERIFY(!startsOn(path));
    QCOMPARE(prompter.messages.size(), 1);
    const QString text = prompter.last().text;
    QVERIFY2(text.startsWith("无法使用数据库 " + path + "：这个文件旁边有日志文件（data_link.mdb" +
                             companion + "）"),
             qPrintable(text));
    // The temporary folder, or the copy's own folder in it, is named with what it lacked.
    QVERIFY2(text.contains(named + folder) && text.contains(said), qPrintable(text));
    QCOMPARE(temporaryFolder.changed() != changed, made);
    QVERIFY(text.contains("本程序没有使用也没有改动这个文件和它的日志。"));
    QVERIFY(!db::Database::isOpen());
    QCOMPARE(contentsOf(path) + "|" + contentsOf(path + companion), before);
    QCOMPARE(folderEntries(dir.path()), entries);
    QCOMPARE(openings.names(), QStringList{});
}

void TestStartup::ownFileStartsAsSqliteReadsIt_data() {
    QTest::addColumn<QString>("beside");
    QTest::addColumn<bool>("viewCopied");  // whether telling it needs a private copy in the temporary folder
    QTest::addColumn<bool>("throughLink"); // named by a path through a linked folder and ".."
    // A write of the program's own cut short: its journal is rolled back into the file, which then holds
    // what it held before that write, whole. The file is told as it lies: its tables are in it.
    QTest::newRow("a hot journal") << "-journal" << false << false;
    // Killed before it wrote the journal's heading: a journal SQLite does not roll back.
    QTest::newRow("a journal not begun") << "-journal, not begun" << false << false;
    // A copy made by a tool that left the tables in the log: the file is read with its log.
    QTest::newRow("its tables only in its log") << "-wal" << true << false;
    // The ".." leads out of the folder the link leads to, as the system resolves it, wherever Qt's text
    // would have it lead.
    QTest::newRow("a hot journal, named through a linked folder and ..") << "-journal" << false << true;
}

void TestStartup::ownFileStartsAsSqliteReadsIt() {
    QFETCH(QString, beside);
    QFETCH(bool, viewCopied);
    QFETCH(bool, throughLink);
    ScriptedPrompter prompter;
    TestDatabase database;
    db::exec("INSERT INTO sys_jldw (jldw) VALUES ('桶')");
    db::Database::close();
    QTemporaryDir folder;
    const QString written = folder.filePath("data_link.mdb");
    QString path = database.path();
    if (throughLink) {
        QVERIFY(QDir().mkpath(folder.filePath("shared/inner")));
        QVERIFY(QFile::link(folder.filePath("shared/inner"), folder.filePath("link")));
        QVERIFY(QFile::copy(database.path(), written));
        leaveHotJournal(written, folder.filePath("shared/data_link.mdb"));
        QVERIFY(QFile::remove(written));
        path = folder.filePath("link/../data_link.mdb");
    } else if (beside == "-journal") {
        QVERIFY(QFile::copy(database.path(), written));
        leaveHotJournal(written, path);
    } else if (beside == "-wal") {
        leaveTablesInLog(database.path(), written);
        path = written;
    } else {
        writeFile(path + "-journal", QByteArray(512, '\0'));
    }
    QVERIFY(!contentsOf(path + beside.left(beside.indexOf(u','))).isEmpty());
    QTemporaryDir scratch;
    const TemporaryFolder temporary(scratch.path());
    const QByteArray changed = temporary.changed();
    QVERIFY(startsOn(path));
    QVERIFY(prompter.messages.isEmpty());
    if (beside == "-journal")
        QVERIFY(!QFile::exists(path + "-journal"));
    QCOMPARE(queryRows("SELECT jldw FROM sys_jldw"), QStringList{"桶"});
    QCOMPARE(queryRows("SELECT count(*) FROM sqlite_master WHERE name = 'spilled'"), QStringList{"0"});
    QCOMPARE(queryRows("PRAGMA integrity_check"), QStringList{"ok"});
    // Nothing was made in the temporary folder but what telling the file took, and nothing is left there.
    QCOMPARE(temporary.changed() != changed, viewCopied);
    QCOMPARE(folderEntries(scratch.path()), QStringList{});
}

// Another file put at the database's name while the start judges the one there, with what lies beside it:
// after the look and before the file judged is taken for use, which then opens no name to write (nor does
// SQLite, watched as it opens the file, on the SQLite the program is built with); or after the look as the
// file lies and before its private copy is made, which is made of no other file. Refused as replaced, and
// the file put there is never opened to write.
void TestStartup::fileSwappedInWhileItIsJudgedIsNeverOpenedToWrite_data() {
    QTest::addColumn<QString>("judged");
    QTest::addColumn<QString>("put");
    QTest::newRow("after the look, before it is taken for use") << "own"
                                                                << "own";
    QTest::newRow("after the look as it lies, before its private copy") << "own, tables in its log"
                                                                        << "foreign";
}

void TestStartup::fileSwappedInWhileItIsJudgedIsNeverOpenedToWrite() {
    QFETCH(QString, judged);
    QFETCH(QString, put);
    ScriptedPrompter prompter;
    TestDatabase database;
    db::Database::close();
    QTemporaryDir folder;
    const QString path = folder.filePath("data_link.mdb");
    const QString other = folder.filePath("other.mdb");
    if (judged.endsWith("log"))
        leaveTablesInLog(database.path(), path);
    else
        QVERIFY(QFile::copy(database.path(), path));
    if (put == "foreign")
        QVERIFY(writeForeignDatabase(other, Leftover::None));
    else
        QVERIFY(QFile::copy(database.path(), other));
    const QByteArray placed = contentsOf(other);
    QTemporaryDir scratch;
    const TemporaryFolder temporary(scratch.path());
    WriteOpenings openings(folder.path());
    {
        const SwapAfterLook swapping(path, other);
        QVERIFY(!startsOn(path));
    }
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.last().text,
             "无法使用数据库 " + path +
                 "：数据库文件在本程序打开它的过程中被另一个文件替换，本程序没有使用它。"
                 "请重新启动本程序。");
    QVERIFY(!db::Database::isOpen());
    QVERIFY2(!openings.names().contains("data_link.mdb"), qPrintable(openings.names().join(", ")));
    QCOMPARE(contentsOf(path), placed);
}

// Without /proc the system shows no descriptor through which the file judged is opened again: the start
// says so, and opens no name to write in its place.
void TestStartup::withoutProcTheJudgedFileIsNotOpenedToWrite() {
    ScriptedPrompter prompter;
    TestDatabase database;
    db::Database::close();
    WriteOpenings openings(database.folder());
    {
        const PrivateMount noProc = PrivateMount::memoryDisk("/proc", "size=4k");
        if (!noProc.isMounted())
            QSKIP("the system does not let this process mount a file system");
        QVERIFY(!startsOn(database.path()));
    }
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.last().text.startsWith("无法使用数据库 " + database.path() +
                                             "：这台计算机没有挂载 /proc 文件系统，本程序无法确认要写入的正是"
                                             "刚才检查过的数据库文件，所以没有打开它写入。"),
             qPrintable(prompter.last().text));
    QCOMPARE(openings.names(), QStringList{});
}

// A start killed while it looked into a copy leaves the copy's folder in the temporary folder: the next start
// removes the copy and the folder, and only those of this user's programs that are gone and hold it no more.
void TestStartup::viewsAKilledStartLeftGoAtTheNextStart() {
    ScriptedPrompter prompter;
    TestDatabase database;
    db::Database::close();
    QTemporaryDir scratch;
    const TemporaryFolder temporary(scratch.path());
    const QString killed = QStringLiteral("stockroom-look-%1-Ab12Cd").arg(endedProcess());
    const QString running = QStringLiteral("stockroom-look-%1-Ef34Gh").arg(::getpid());
    const QString withNotes = QStringLiteral("stockroom-look-%1-Ij56Kl").arg(endedProcess());
    // Held by a program whose number says nothing here (one of another process namespace).
    const QString held = QStringLiteral("stockroom-look-%1-Mn78Op").arg(endedProcess());
    const QString othersUsers = QStringLiteral("stockroom-look-%1-Qr90St").arg(endedProcess());
    const QStringList copy{"look.mdb", "look.mdb-journal", "look.mdb-wal"};
    for (const QString& folder : {killed, running, withNotes, held, othersUsers}) {
        QVERIFY(QDir(scratch.path()).mkdir(folder));
        for (const QString& name : copy)
            writeFile(scratch.filePath(folder + "/" + name), "copy");
    }
    writeFile(scratch.filePath(withNotes + "/notes.txt"), "notes");
    const int holding = ::open(QFile::encodeName(scratch.filePath(held)).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(holding >= 0);
    const auto release = qScopeGuard([holding] { ::close(holding); });
    struct flock range {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_len = 1;
    QCOMPARE(::fcntl(holding, F_OFD_SETLK, &range), 0);
    QCOMPARE(::chown(QFile::encodeName(scratch.filePath(othersUsers)).constData(), 65534, 65534), 0);
    // A file of a view's name, and folders of names no view takes.
    writeFile(scratch.filePath(killed + ".mdb"), "copy");
    QVERIFY(QDir(scratch.path()).mkdir("stockroom-look-notes"));
    QVERIFY(startsOn(database.path()));
    QStringList left{running, withNotes, held, othersUsers, killed + ".mdb", "stockroom-look-notes"};
    left.sort();
    QCOMPARE(folderEntries(scratch.path()), left);
    for (const QString& folder : {running, held, othersUsers})
        QCOMPARE(folderEntries(scratch.filePath(folder)), copy);
    QCOMPARE(folderEntries(scratch.filePath(withNotes)), QStringList{"notes.txt"});
}

// TMPDIR naming a folder relative to the working folder names none: the copy goes to /tmp, and nothing is
// made in the working folder.
void TestStartup::aTemporaryFolderNamedRelativelyIsNotTheWorkingFolder() {
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    const QString path = dir.filePath("data_link.mdb");
    QVERIFY(writeForeignDatabase(path, Leftover::HotJournal));
    QTemporaryDir working;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    // Named "." for the program; the object tells when the working folder changed, and puts TMPDIR back.
    const TemporaryFolder workingFolder(working.path());
    const QByteArray changed = workingFolder.changed();
    qputenv("TMPDIR", ".");
    QVERIFY(!startsOn(path));
    QVERIFY2(prompter.last().text.contains("该文件不是本系统的数据库（它缺少本系统的数据表）"),
             qPrintable(prompter.last().text));
    QCOMPARE(workingFolder.changed(), changed);
}

// The program's own file with the journal of a write cut short beside it, in a folder that refuses the
// journal's removal: SQLite puts the file back whole from the journal before it fails to remove it, which is
// said with the folder's reason, as a write is; the journal stays for a start that can remove it.
void TestStartup::unfinishedWriteInAFolderThatRefusesItIsSaid_data() {
    QTest::addColumn<bool>("throughLink"); // the database's name a link to the file in that folder
    QTest::newRow("the file itself") << false;
    QTest::newRow("through a link") << true;
}

void TestStartup::unfinishedWriteInAFolderThatRefusesItIsSaid() {
    QFETCH(bool, throughLink);
    ScriptedPrompter prompter;
    TestDatabase database;
    db::Database::close();
    QTemporaryDir folder;
    const QString written = folder.filePath("data_link.mdb");
    QVERIFY(QFile::copy(database.path(), written));
    const QString file = folder.filePath("kept/data_link.mdb");
    QVERIFY(QDir().mkpath(folder.filePath("kept")));
    leaveHotJournal(written, file);
    const QString path = throughLink ? folder.filePath("link.mdb") : file;
    if (throughLink)
        QVERIFY(QFile::link(file, path));
    const QByteArray journal = contentsOf(file + "-journal");
    const QByteArray whole = contentsOf(written);
    QVERIFY(contentsOf(file) != whole);
    const Unchangeable unchangeable(folder.filePath("kept"));
    if (!unchangeable.isSet())
        QSKIP("the system does not let this process make a folder unchangeable");
    QVERIFY(!startsOn(path));
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(
        prompter.last().text,
        "无法使用数据库 " + path +
            "：数据库文件旁的日志文件（data_link.mdb-journal）记录着一次没有完成的写入，数据库文件已经按它"
            "恢复成那次写入之前的完整内容，但无法删除这个日志文件：无法写入 " +
            folder.filePath("kept") +
            "：该文件夹不允许写入新文件（它可能被设为不可更改或只能追加），请管理员解除这个设置后再试。"
            "（Operation not permitted）"
            "该文件夹可以写入后重新启动本程序，本程序会删除它。");
    QCOMPARE(contentsOf(file), whole);
    QCOMPARE(contentsOf(file + "-journal"), journal);
}

void TestStartup::logInRunsOverTheShownMainWindow() {
    ScriptedPrompter prompter;
    TestDatabase database;
    db::exec("INSERT INTO sys_gsmc (yymc) VALUES (?)", {"木器厂"});
    db::Database::close();
    shell::WindowRegistry registry;
    bool splashShown = true;
    shell::Startup startup(
        registry, {.databasePath = database.path(), .pauseMs = 0, .logIn = [&](shell::MainWindow& main) {
                       splashShown = false;
                       for (QWidget* widget : QApplication::topLevelWidgets())
                           splashShown |= widget->objectName() == "frmSplash" && widget->isVisible();
                       return main.isVisible() && app::context().companyName == "木器厂";
                   }});
    QVERIFY(startup.run());
    QVERIFY(!splashShown);
    QVERIFY(db::Database::isOpen());
    QVERIFY(prompter.messages.isEmpty());
}

void TestStartup::secondProgramOnTheFileEndsBeforeItsLogIn_data() {
    QTest::addColumn<bool>("hardLink"); // the second program's file is a hard link to the first's
    QTest::newRow("the same path") << false;
    QTest::newRow("a hard link in another folder") << true;
}

// The first program has an edit open; the second program's start-up must not take it for what a crash
// left, nor read anything of the file, nor remove a restore's private copy, which the first program may be
// making. Once the first has ended, the start finishes the edit and removes what a killed restore left, and
// nothing else. A file of two names is refused at the start, whatever the name, until one is left.
void TestStartup::secondProgramOnTheFileEndsBeforeItsLogIn() {
    QFETCH(bool, hardLink);
    ScriptedPrompter prompter;
    TestDatabase database;
    db::exec("INSERT INTO open_entries (window_name, number, entry) VALUES ('CK_cprk_Djb', 'R0404190001', "
             "'edited')");
    db::Database::close();
    QTemporaryDir otherFolder;
    const QString second = hardLink ? otherFolder.filePath("data_link.mdb") : database.path();
    // The restore was killed while the file had one name, and it was given its other name afterwards.
    if (hardLink)
        QCOMPARE(
            ::rename(QFile::encodeName(database.path()).constData(), QFile::encodeName(second).constData()),
            0);
    const QString secondFolder = QFileInfo(second).absolutePath();
    const QStringList left = leaveKilledRestore(second);
    QVERIFY(!left.isEmpty());
    if (hardLink)
        QCOMPARE(
            ::link(QFile::encodeName(second).constData(), QFile::encodeName(database.path()).constData()), 0);
    const auto contents = [&] {
        QFile file(database.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = contents();
    const QStringList lookAlikes = placeRestoreLeftovers(secondFolder);
    const QStringList placed = folderEntries(secondFolder);
    // The first program's lock: a lock of another open file description, as another process's would be.
    std::optional<db::DatabaseLock> first(std::in_place, database.path());
    QVERIFY(first->takeForUse());

    shell::WindowRegistry registry;
    int logIns = 0;
    int finishes = 0;
    const shell::Startup::Options options{.databasePath = second,
                                          .pauseMs = 0,
                                          .logIn =
                                              [&](shell::MainWindow&) {
                                                  ++logIns;
                                                  return true;
                                              },
                                          .finishOpenEntries =
                                              [&](db::Finishing) {
                                                  ++finishes;
                                                  return db::FinishedEntries{};
                                              }};
    const auto refusedWith = [&](const QString& said) {
        QVERIFY(!shell::Startup(registry, options).run());
        QCOMPARE(logIns, 0);
        QCOMPARE(finishes, 0);
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.last().text.contains(said), qPrintable(prompter.last().text));
        QVERIFY(prompter.last().text.contains("data_link.mdb"));
        QCOMPARE(prompter.exits, QList<int>{1});
        QVERIFY(!db::Database::isOpen());
        QCOMPARE(contents(), before);
        QCOMPARE(folderEntries(secondFolder), placed);
        prompter.messages.clear();
        prompter.exits.clear();
    };
    refusedWith(QStringLiteral("正由另一个程序使用"));

    first.reset(); // that program has ended
    if (hardLink) {
        refusedWith(QStringLiteral(
            "：该文件另有硬链接（共 2 个名称）。程序崩溃时留在一个名称旁的日志，从另一个名称"
            "打开时找不到，数据会因此损坏，所以不能这样使用。请只保留一个名称，需要从别处打开时"
            "改用符号链接。"));
        QVERIFY(QFile::remove(database.path())); // one name left
    }
    QVERIFY(shell::Startup(registry, options).run());
    QCOMPARE(logIns, 1);
    QCOMPARE(finishes, 1);
    QStringList kept = lookAlikes + QStringList{"data_link.mdb"};
    kept.sort();
    QCOMPARE(folderEntries(secondFolder), kept);
}

// Nothing is made beside the database: a program folder the clerk may not write to starts all the same.
void TestStartup::startsInAFolderItCannotWriteTo() {
    ScriptedPrompter prompter;
    TestDatabase database;
    db::Database::close();
    const QDir folder(database.folder());
    const auto entries = [&] {
        return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();
    // The folder's mode does not keep root from writing it: then what the start makes there shows.
    QVERIFY(QFile::setPermissions(database.folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(database.folder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    shell::WindowRegistry registry;
    QVERIFY(shell::Startup(registry, {.databasePath = database.path(),
                                      .pauseMs = 0,
                                      .logIn = [](shell::MainWindow&) { return true; }})
                .run());
    QVERIFY(db::Database::isOpen());
    QCOMPARE(entries(), before);
    QVERIFY(prompter.messages.isEmpty());
}

int main(int argc, char* argv[]) {
    if (killedRestoreRequested(argc, argv))
        killedRestore(argc, argv);
    QApplication application(argc, argv);
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
