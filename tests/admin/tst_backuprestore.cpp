#include "admin/windows/backuprestorewindow.h"
#include "admin/windows/operatorswindow.h"
#include "app/appcontext.h"
#include "app/db/copies/backup.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/sqlitehandle.h"
#include "app/shell/windowregistry.h"
#include "program/windowset.h"
#include "tests/admin/changingwindow.h"
#include "tests/documents/stockbalance.h"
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

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString backupDone = QStringLiteral("数据库备份完毕！");
const QString restoreDone = QStringLiteral("数据库恢复完毕！");
// The heading of the entries a restored file held open: they came with the file, not from a crash here.
const QString restoredEntries = QStringLiteral("恢复的数据库中留有没有完成的录入，以下已按“取消”处理：");

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database file's bytes but for SQLite's counters in its header (of changes, of schema changes, and the
// change its version number belongs to): a restore writes the chosen file's pages into the database, which
// SQLite counts as a change of it.
QByteArray pages(const QString& path) {
    QByteArray bytes = contents(path);
    for (const int offset : {24, 40, 92})
        if (bytes.size() >= offset + 4)
            bytes.replace(offset, 4, QByteArray(4, '\0'));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A receipt of three chairs (document R1 of the finished-goods receipts), and a stock total of the chairs.
const QString chairReceipt = "INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R1', '2004-04-19'); "
                             "INSERT INTO ck_cprk_b (cpbh, cpmc, gg, caizh, yanse, dw, sl, rkdh, cplb, ckmc) "
                             "VALUES ('P0001', '椅子', '', '', '', '把', 3, 'R1', '', '成品库'); ";

// Four chairs under a number that no document holds (a hand-mended file).
const QString chairsOfNoDocument =
    "INSERT INTO ck_cprk_b (cpbh, cpmc, gg, caizh, yanse, dw, sl, rkdh, cplb, ckmc) "
    "VALUES ('P0001', '椅子', '', '', '', '把', 4, 'R2', '', '成品库'); ";

QString chairTotal(const QString& quantity, const QString& code = "P0001") {
    return QString("INSERT INTO ck_cp_hzk (cpbh, cpmc, gg, caizh, yanse, cplb, dw, sl, ckmc) "
                   "VALUES ('%1', '椅子', '', '', '', '', '把', %2, '成品库'); ")
        .arg(code, quantity);
}

QString openEntry(const QString& window, const QString& number, const QString& entry) {
    return QString("INSERT INTO open_entries (window_name, number, entry) VALUES ('%1', '%2', '%3'); ")
        .arg(window, number, entry);
}

QString chairsDiffer(const QString& total, const QString& documents) {
    return QString("所选数据库的库存与单据不符：成品“椅子”（编号 P0001，仓库 成品库）库存为 %1，按单据应为 "
                   "%2，不能恢复。")
        .arg(total, documents);
}

// A text of 40,000 characters, more than the log-in boxes take.
const QString overlong = "replace(hex(zeroblob(20000)), '0', 'a')";

// Runs statements on a connection of the test's own; false, with the database's words, when one fails.
bool run(sqlite3* handle, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    qWarning("%s", error);
    sqlite3_free(error);
    return false;
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, contents(QDir(folder).filePath(name)));
    return files;
}

// SQLite's file system, under which another program points the link at link elsewhere right after SQLite has
// first made the full name of it, for the object's lifetime.
class RepointedOnceResolved {
public:
    RepointedOnceResolved(const QString& link, const QString& elsewhere)
        : m_standIn("repointed once resolved", s_base,
                    [](sqlite3_vfs& vfs) { vfs.xFullPathname = fullPathname; }) {
        s_link = QFile::encodeName(link);
        s_elsewhere = QFile::encodeName(elsewhere);
        s_repointed = false;
    }

private:
    static int fullPathname(sqlite3_vfs*, const char* name, int size, char* full) {
        const int made = s_base->xFullPathname(s_base, name, size, full);
        if (!s_repointed && s_link == name) {
            const QByteArray fresh = s_link + ".new";
            s_repointed = ::symlink(s_elsewhere.constData(), fresh.constData()) == 0 &&
                          ::rename(fresh.constData(), s_link.constData()) == 0;
        }
        return made;
    }

    DefaultVfsStandIn m_standIn;
    static inline sqlite3_vfs* s_base = nullptr;
    static inline QByteArray s_link;
    static inline QByteArray s_elsewhere;
    static inline bool s_repointed = false;
};

// SQLite's own file system, but a write to any database file of the database's folder other than the
// database itself fails as on a full disk; with logIndex, so does the making of its log's index, which
// SQLite says as an input/output error with the system's error number. The database's connection, opened
// before, writes as it did.
class FullFolderVfs {
public:
    FullFolderVfs(const QString& database, bool logIndex)
        : m_standIn("full folder", s_base, [](sqlite3_vfs& vfs) {
              vfs.xOpen = open;
              vfs.xGetLastError = [](sqlite3_vfs*, int, char*) { return ENOSPC; };
          }) {
        s_database = QFileInfo(database);
        s_logIndex = logIndex;
    }

private:
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        const int result = s_base->xOpen(s_base, name, file, flags, outFlags);
        const QFileInfo opened(QString::fromUtf8(name ? name : ""));
        if (result == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) &&
            opened.absolutePath() == s_database.absolutePath() &&
            opened.fileName() != s_database.fileName()) {
            s_methods = *file->pMethods;
            s_methods.xWrite = [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; };
            if (s_logIndex)
                s_methods.xShmMap = [](sqlite3_file*, int, int, int, void volatile**) {
                    return SQLITE_IOERR_SHMSIZE;
                };
            file->pMethods = &s_methods;
        }
        return result;
    }

    DefaultVfsStandIn m_standIn;
    static inline sqlite3_vfs* s_base = nullptr;
    static inline QFileInfo s_database;
    static inline bool s_logIndex = false;
    static inline sqlite3_io_methods s_methods{};
};

// Another program writing the file in WAL mode until it is killed: transaction after transaction, each
// adding a chair to receipt R1 and to its stock total and counting itself in the receipt's note, so that
// every state it commits holds totals that match its lines; its log is put back into the file every few
// pages. It writes in spells, a few milliseconds of one commit after another and a rest twice as long,
// so that a restore meets it writing and meets a pause. Says "writing" once it has begun.
int writeUntilKilled(const char* file) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(file, &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_busy_timeout(handle, 5000);
    if (!run(handle, "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; PRAGMA wal_autocheckpoint = 8"))
        return 1;
    for (bool begun = false;; begun = true) {
        QElapsedTimer busy;
        busy.start();
        while (!busy.hasExpired(10))
            if (!run(handle,
                     "BEGIN; INSERT INTO ck_cprk_b (cpbh, cpmc, gg, caizh, yanse, dw, sl, rkdh, cplb, ckmc) "
                     "VALUES ('P0001', '椅子', '', '', '', '把', 1, 'R1', '', '成品库'); "
                     "UPDATE ck_cp_hzk SET sl = sl + 1; "
                     "UPDATE ck_cprk_h SET beizhu = (SELECT count(*) - 1 FROM ck_cprk_b); COMMIT"))
                return 1;
        if (!begun) {
            std::printf("writing\n");
            std::fflush(stdout);
        }
        ::usleep(20000);
    }
}

// The state the writer commits with its commits-th transaction, after the receipt of three chairs: the
// receipt's lines (id and quantity), its note, and the stock total.
QStringList committedState(int commits) {
    QStringList state{"1|3"};
    for (int line = 2; line <= commits + 1; ++line)
        state << QString("%1|1").arg(line);
    return state << QString("note %1").arg(commits) << QString("椅子|%1").arg(3 + commits);
}

// The same parts of the database in use.
QStringList storedState() {
    return queryRows("SELECT id, sl FROM ck_cprk_b ORDER BY id")
           << "note " + queryRows("SELECT IFNULL(beizhu, 0) FROM ck_cprk_h").value(0)
           << queryRows("SELECT cpmc, sl FROM ck_cp_hzk");
}

QString unitNames() {
    QStringList names;
    const db::RecordSet units = db::query("SELECT jldw FROM sys_jldw ORDER BY jldw");
    for (int i = 0; i < units.recordCount(); ++i)
        names << units.valueAt(i, "jldw").toString();
    return names.join(',');
}

} // namespace

class TestBackupRestore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init();
    void cleanup();
    void showsItsTabsAndButtons();
    void backupAndRestoreRoundTrip_data();
    void backupAndRestoreRoundTrip();
    void blankOrCancelledNameDoesNothing_data();
    void blankOrCancelledNameDoesNothing();
    void backupRefusesTheDatabaseItself_data();
    void backupRefusesTheDatabaseItself();
    void backupFailureIsShown_data();
    void backupFailureIsShown();
    void backupIsWrittenWhereTheNameAllows_data();
    void backupIsWrittenWhereTheNameAllows();
    void backupTargetIsARegularFileOrANewName_data();
    void backupTargetIsARegularFileOrANewName();
    void foreignFileIsRefused_data();
    void foreignFileIsRefused();
    void restoreClosesTheOtherWindowsAndRereadsTheCompany();
    void restoresTheFileAsSqliteReadsIt_data();
    void restoresTheFileAsSqliteReadsIt();
    void stockMatchingItsDocumentsIsRestored_data();
    void stockMatchingItsDocumentsIsRestored();
    void refusedWhileChanging_data();
    void refusedWhileChanging();
    void restoreWaitsForARecordWindowChanging();

private:
    void restoreFrom(const QString& file);

    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<shell::WindowRegistry> m_registry;
    QPointer<admin::BackupRestoreWindow> m_window;
    QPointer<ChangingWindow> m_other;
};

void TestBackupRestore::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_database = std::make_unique<TestDatabase>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_registry = std::make_unique<shell::WindowRegistry>();
    m_registry->add("sYS_ReS_BaK", [this] {
        return new admin::BackupRestoreWindow(*m_registry, program::finishOpenEntries);
    });
    m_registry->add("CK_cprk_Djb", [] { return new ChangingWindow; });
    m_window = static_cast<admin::BackupRestoreWindow*>(m_registry->open("sYS_ReS_BaK"));
    m_other = static_cast<ChangingWindow*>(m_registry->open("CK_cprk_Djb"));
    db::exec("INSERT INTO sys_jldw (jldw) VALUES (?)", {"件"});
}

void TestBackupRestore::cleanup() {
    for (QWidget* window : m_registry->openWindows())
        delete window;
    m_registry.reset();
    m_dir.reset();
    m_database.reset();
    m_prompter.reset();
}

void TestBackupRestore::restoreFrom(const QString& file) {
    m_prompter->openFiles << file;
    m_window->findChild<QPushButton*>("cmdrestore")->click();
}

void TestBackupRestore::showsItsTabsAndButtons() {
    QCOMPARE(m_window->windowTitle(), QString("数据库备份与恢复"));
    auto* tabs = m_window->findChild<QTabWidget*>("SSTab1");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QString("数据库备份"));
    QCOMPARE(tabs->tabText(1), QString("数据库恢复"));
    QCOMPARE(m_window->findChild<QPushButton*>("cmdback")->text(), QString("备份"));
    QCOMPARE(m_window->findChild<QPushButton*>("cmdrestore")->text(), QString("恢复"));
    for (const char* name : {"cmdclose_0", "cmdclose_1"}) {
        QPointer<QWidget> window = m_registry->open("sYS_ReS_BaK");
        auto* close = window->findChild<QPushButton*>(name);
        QCOMPARE(close->text(), QString("退出"));
        close->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }
}

void TestBackupRestore::backupAndRestoreRoundTrip_data() {
    QTest::addColumn<QString>("disk"); // what it cannot do
    QTest::addColumn<bool>("older");   // whether a file of the backup's name is there before
    QTest::newRow("a disk that renames without replacing") << "" << true;
    // The kept copy, and a backup to a name where nothing is, take their name over an empty file that took
    // it first.
    QTest::newRow("a disk without hard links, nor renaming without replacing") << "hard links" << true;
    QTest::newRow("a disk without hard links, nor renaming without replacing, a new name")
        << "hard links" << false;
    QTest::newRow("a disk that links, but neither renames without replacing nor exchanges names, a new name")
        << "exchange" << false;
}

void TestBackupRestore::backupAndRestoreRoundTrip() {
    QFETCH(QString, disk);
    QFETCH(bool, older);
    std::optional<DiskStandIn> standIn;
    if (!disk.isEmpty())
        standIn.emplace(disk != "hard links", DiskStandIn::Kill::None, disk != "exchange");
    const QString backup = m_dir->filePath("备份 1.mdb");
    if (older)
        writeFile(backup, "an older file of that name");
    m_prompter->saveFiles << backup;
    m_window->findChild<QPushButton*>("cmdback")->click();
    QCOMPARE(m_prompter->texts(), QStringList{backupDone});
    QCOMPARE(m_prompter->last().icon, ui::Icon::Information);
    QCOMPARE(m_prompter->last().title, QString("系统提示"));

    db::exec("INSERT INTO sys_jldw (jldw) VALUES (?)", {"箱"});
    QCOMPARE(unitNames(), QString("件,箱"));
    restoreFrom(backup);
    QCOMPARE(m_prompter->texts(), (QStringList{backupDone, restoreDone}));
    QCOMPARE(m_prompter->last().icon, ui::Icon::Information);
    QCOMPARE(unitNames(), QString("件"));
    QCOMPARE(pages(m_database->path()), pages(backup));
    // The replaced database is kept beside it, whole; a second restore within the same second keeps its
    // own copy beside the first.
    db::exec("INSERT INTO sys_jldw (jldw) VALUES (?)", {"盒"});
    restoreFrom(backup);
    QCOMPARE(m_prompter->texts(), (QStringList{backupDone, restoreDone, restoreDone}));
    QCOMPARE(unitNames(), QString("件"));
    const QStringList kept = QDir(m_database->folder()).entryList({"data_link_恢复前_*.mdb"});
    QCOMPARE(folderEntries(m_database->folder()),
             (QStringList{"data_link.mdb", "data_link_恢复前_20040419_140509.mdb",
                          "data_link_恢复前_20040419_140509_2.mdb"}));
    for (const QString& units : {QString("件,箱"), QString("件,盒")}) {
        db::Database::open(QDir(m_database->folder()).filePath(kept.value(units == "件,箱" ? 0 : 1)));
        QCOMPARE(unitNames(), units);
    }

    // The dialogs: a save dialog that replaces a file of the chosen name without asking, an open dialog.
    QCOMPARE(m_prompter->fileDialogs.size(), 3);
    const auto& save = m_prompter->fileDialogs.at(0);
    const auto& open = m_prompter->fileDialogs.at(1);
    QVERIFY(save.save);
    QCOMPARE(save.caption, QString("保存文件"));
    QCOMPARE(save.filter, QString("文件名(*.mdb)"));
    QCOMPARE(save.existing, ui::ExistingFile::Replace);
    QVERIFY(!open.save);
    QCOMPARE(open.caption, QString("打开文件"));
    QCOMPARE(open.filter, QString("文件名(*.mdb)"));
}

void TestBackupRestore::blankOrCancelledNameDoesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("cancelled") << QString();
    QTest::newRow("blanks") << QString("   ");
    QTest::newRow("blanks typed in a folder") << QString("%DIR%/   "); // as the dialog hands them back
}

void TestBackupRestore::blankOrCancelledNameDoesNothing() {
    QFETCH(QString, name);
    name.replace("%DIR%", m_dir->path());
    const QByteArray before = contents(m_database->path());
    m_prompter->saveFiles << name;
    m_window->findChild<QPushButton*>("cmdback")->click();
    restoreFrom(name);
    QVERIFY(m_prompter->messages.isEmpty());
    QCOMPARE(contents(m_database->path()), before);
    QVERIFY(db::Database::isOpen());
    QVERIFY(m_other);
    QCOMPARE(QDir(m_database->folder()).entryList(QDir::Files), QStringList{"data_link.mdb"});
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestBackupRestore::backupRefusesTheDatabaseItself_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    const QString itself = "不能备份到正在使用的数据库文件本身，请另选文件名。";
    QTest::newRow("its own name") << "%DB%" << itself;
    QTest::newRow("a link to it") << "%LINK%" << itself;
    QTest::newRow("another spelling") << "%FOLDER%/./data_link.mdb" << itself;
    QTest::newRow("its journal") << "%DB%-journal" << itself;
    // Whether or not the file exists yet, reached through a link or a linked folder.
    QTest::newRow("a link to its log, before the log exists") << "%WALLINK%" << itself;
    QTest::newRow("its journal, through a linked folder") << "%FOLDERLINK%/data_link.mdb-journal" << itself;
    QTest::newRow("the log's index beside the file its link leads to")
        << "%FOLDER%/./data_link.mdb-shm" << itself;
    // Its folder reached by a path of its own, through no link.
    QTest::newRow("its journal, through its folder mounted a second time")
        << "%MOUNTED%/data_link.mdb-journal" << itself;
    QTest::newRow("its log, through its folder mounted a second time")
        << "%MOUNTED%/data_link.mdb-wal" << itself;
    // A disk that folds case finds the log by this name too.
    QTest::newRow("its log, named in other case") << "%FOLDER%/Data_Link.MDB-wal" << itself;
    const QString program = "不能备份到本程序自身的文件，否则程序将无法再启动，请另选文件名。";
    QTest::newRow("the program") << "%EXE%" << program;
    QTest::newRow("a link to the program") << "%EXELINK%" << program;
    // The file the name led to as the copy began is the one judged and refused, whatever the name leads to
    // by the time it is looked at again.
    QTest::newRow("a link to the program, pointed elsewhere once resolved")
        << "%EXELINK%, repointed" << program;
    QTest::newRow("a link to it, pointed elsewhere once resolved") << "%LINK%, repointed" << itself;
    QTest::newRow("a database another program runs on")
        << "%HELD%"
        << "%HELD% 是另一个正在运行的本系统程序的数据库，不能用来保存副本，请另选文件名。";
    // The start after a killed restore removes the restore's files: a copy under such a name would go too.
    const QString privateName = " 是本程序恢复数据库时使用的临时文件名，不能用来保存副本，请另选文件名。";
    QTest::newRow("a restore's private name") << "%FOLDER%/data_link.mdb.恢复中.usr123"
                                              << "%FOLDER%/data_link.mdb.恢复中.usr123" + privateName;
    QTest::newRow("a link to a restore's private name") << "%PRIVATELINK%"
                                                        << "%PRIVATELINK%" + privateName;
    // The system reads a name up to a NUL only: the copy would land on another name.
    QTest::newRow("a name holding a NUL")
        << "%DIR%/备份" + QString(QChar(0)) + ".mdb"
        << "所选文件名含有空字符（NUL），文件名中不能有这个字符，请另选文件名。";
}

void TestBackupRestore::backupRefusesTheDatabaseItself() {
    QFETCH(QString, target);
    QFETCH(QString, message);
    const QString link = m_dir->filePath("alias.mdb");
    QVERIFY(QFile::link(m_database->path(), link));
    const QString programLink = m_dir->filePath("程序.mdb");
    QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), programLink));
    const QString held = m_dir->filePath("held.mdb");
    TestDatabase::createAt(held);
    db::DatabaseLock otherProgram(held);
    QVERIFY(otherProgram.takeForUse());
    const QString walLink = m_dir->filePath("log.mdb");
    QVERIFY(QFile::link(m_database->path() + "-wal", walLink));
    const QString folderLink = m_dir->filePath("linked folder");
    QVERIFY(QFile::link(m_database->folder(), folderLink));
    const QString privateLink = m_dir->filePath("private.mdb");
    QVERIFY(QFile::link(m_database->folder() + "/data_link.mdb.恢复中.Ab12Cd", privateLink));
    const QString mountPoint = m_dir->filePath("mounted");
    std::optional<PrivateMount> mounted;
    if (target.contains("%MOUNTED%") &&
        !mounted.emplace(PrivateMount::folderAgain(m_database->folder(), mountPoint)).isMounted())
        QSKIP("the system does not let this process mount a folder a second time");
    const QStringList entries = folderEntries(m_database->folder());
    const auto resolve = [&](QString text) {
        return text.replace("%DB%", m_database->path())
            .replace("%MOUNTED%", mountPoint)
            .replace("%WALLINK%", walLink)
            .replace("%FOLDERLINK%", folderLink)
            .replace("%PRIVATELINK%", privateLink)
            .replace("%DIR%", m_dir->path())
            .replace("%LINK%", link)
            .replace("%FOLDER%", m_database->folder())
            .replace("%EXELINK%", programLink)
            .replace("%EXE%", QCoreApplication::applicationFilePath())
            .replace("%HELD%", held);
    };
    const bool repointed = target.endsWith(", repointed");
    target = resolve(target.remove(", repointed"));
    message = resolve(message);
    const QString elsewhere = m_dir->filePath("elsewhere.mdb");
    std::optional<RepointedOnceResolved> repointing;
    if (repointed)
        repointing.emplace(target, elsewhere);
    QMap<QString, QByteArray> before;
    for (const QString& file : {m_database->path(), held, QCoreApplication::applicationFilePath()})
        before.insert(file, contents(file));
    m_prompter->saveFiles << target;
    m_window->findChild<QPushButton*>("cmdback")->click();
    QCOMPARE(m_prompter->texts(), QStringList{message});
    QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
    QCOMPARE(m_prompter->last().title, QString("系统提示"));
    for (auto file = before.cbegin(); file != before.cend(); ++file)
        QVERIFY2(contents(file.key()) == file.value(), qPrintable(file.key()));
    QVERIFY(QFileInfo(programLink).isSymLink());
    QVERIFY(!QFile::exists(elsewhere));
    if (repointed)
        QCOMPARE(QFileInfo(target).symLinkTarget(), elsewhere);
    QCOMPARE(folderEntries(m_database->folder()), entries);
    QCOMPARE(unitNames(), QString("件"));
}

void TestBackupRestore::backupFailureIsShown_data() {
    QTest::addColumn<QString>("folder"); // what stands where the copy goes
    QTest::addColumn<QString>("message");
    // The copy is made beside the chosen name first: a folder that refuses it is said as the folder's.
    QTest::newRow("no such folder") << "none"
                                    << "无法写入 %FOLDER%：文件夹不存在，请另选一个文件夹。（";
    QTest::newRow("a file where the folder should be")
        << "file"
        << "无法写入 %TARGET%：路径中有一部分不是文件夹，请另选一个文件夹。（";
    const QString tooLong = "无法写入 %TARGET%：文件名或路径太长，请换一个短一些的名字或文件夹。（";
    QTest::newRow("a name longer than the database opens") << "long" << tooLong;
    // Said before anything is written, in a folder that is there: the database opens no name whose journal's
    // is longer than it takes.
    for (const int bytes : {505, 511})
        QTest::newRow(qPrintable(QStringLiteral("a name of %1 bytes").arg(bytes)))
            << QStringLiteral("long %1").arg(bytes) << tooLong;
    QTest::newRow("a name whose own part leaves no room for its journal's") << "long own part" << tooLong;
    // Its mode keeps a clerk out of it (the superuser passes), its being unchangeable the superuser too,
    // which no granting of rights mends.
    QTest::newRow("a folder without write permission")
        << "read-only"
        << "无法写入 "
           "%FOLDER%：没有写入该文件夹的权限，请另选一个可以写入的文件夹，或请管理员开放写入权限。（";
    const QString unchangeableFolder =
        "无法写入 "
        "%FOLDER%：该文件夹不允许本程序在其中写入或替换文件（它可能被设为不可更改或只能追加，或者只有文件"
        "的主人才能替换其中的文件），请另选一个可以写入的文件夹，或请管理员解除这个设置。（";
    QTest::newRow("an unchangeable folder") << "unchangeable folder" << unchangeableFolder;
    QTest::newRow("an unchangeable file in an unchangeable folder")
        << "unchangeable file, unchangeable folder" << unchangeableFolder;
    // Files can be made there, but not renamed or removed: the copy would stay under its own name.
    QTest::newRow("an append-only folder") << "append-only folder" << unchangeableFolder;
    // A disk that cannot exchange two files' names cannot confirm that the name still holds what was judged.
    const QString noExchange =
        "%TARGET% 所在的磁盘（例如某些 U 盘或网络文件夹）不能在放入副本的同时确认这个名称下"
        "仍是本程序刚才看到的样子，本程序没有在这里写入副本，这次没有备份。";
    QTest::newRow("a clerk's file, on a disk that cannot exchange names")
        << "no exchange, clerk's file" << noExchange;
    QTest::newRow("an earlier copy torn off, on a disk that cannot exchange names")
        << "no exchange, torn copy" << noExchange;
    // The folder takes a new file; the file of that name refuses to be written or replaced.
    const QString unchangeable =
        "无法写入 "
        "%TARGET%"
        "：该文件是只读的或被设为不可更改，请另选文件名，或请管理员解除该文件的只读或不可更改设置。（";
    QTest::newRow("an unchangeable file") << "unchangeable file" << unchangeable;
    QTest::newRow("an unchangeable earlier copy") << "unchangeable copy" << unchangeable;
    QTest::newRow("an append-only earlier copy") << "append-only copy" << unchangeable;
    // Its journal goes before the copy is written: a folder that keeps it there keeps the copy out.
    QTest::newRow("another program's database with its journal beside it, in an append-only folder")
        << "foreign with journal, append-only folder" << unchangeableFolder;
    // Room for it made first, the disk fills all the same (it cannot say so beforehand) as it is written.
    QTest::newRow("an earlier copy on a disk that fills as it is written")
        << "copy, full disk"
        << "无法写入 %TARGET%：磁盘已满，请腾出磁盘空间，或另选一个磁盘。（No space left on device）%TARGET% "
           "可能已经被写了一部分，现在可能不完整，不要再用它恢复。";
    // What a database killed mid-write leaves once it is moved away, or beside a clerk's file: SQLite would
    // play it into a copy put at the name.
    QTest::newRow("another program's journal beside the name")
        << "journal"
        << "%TARGET% 还不存在，而这个名称旁边留有日志文件（备份.mdb-journal）";
    QTest::newRow("another program's log beside a clerk's file")
        << "log, clerk's file"
        << "%TARGET% 无法作为数据库读出，而它旁边留有日志文件（备份.mdb-wal）";
    // SQLite opens neither through a link: whatever lies there counts, and is named.
    QTest::newRow("a link that leads nowhere at the journal's name")
        << "journal link"
        << "%TARGET% 还不存在，而这个名称旁边留有日志文件（备份.mdb-journal）";
    QTest::newRow("a link at an earlier copy's journal's name")
        << "copy, journal link"
        << "%TARGET%：这个文件旁边的 备份.mdb-journal 是符号链接、文件夹、管道或设备";
}

void TestBackupRestore::backupFailureIsShown() {
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QString parent = m_dir->filePath("备份目录");
    QString target = parent + "/备份.mdb";
    if (folder == "long") { // past 512 bytes, in folders of names the disk takes
        parent = m_dir->filePath(QString(80, u'长') + "/" + QString(80, u'长') + "/" + QString(30, u'长'));
        target = parent + "/备份.mdb";
    } else if (folder == "long own part") {
        target = parent + "/" + QString(250, u'n') + ".mdb";
    } else if (folder.startsWith("long ")) {
        target = pathOfLength(m_dir->path(), folder.mid(5).toInt(), "/备份.mdb");
        QVERIFY(!target.isEmpty());
        parent = QFileInfo(target).path();
    }
    std::optional<Unchangeable> unchangeable;
    std::optional<Unchangeable> unchangeableFolder;
    if (folder == "file") {
        writeFile(parent, "a file");
    } else if (folder != "none" && folder != "long") {
        QVERIFY(QDir().mkpath(parent));
        if (folder.endsWith("torn copy")) {
            const QString whole = parent + "/whole.mdb";
            db::snapshotTo(whole);
            writeFile(target, contents(whole).left(2000));
            QVERIFY(QFile::remove(whole));
        } else if (folder.contains("copy")) {
            TestDatabase::createAt(target);
        } else if (folder.startsWith("foreign with journal")) {
            QVERIFY(writeForeignDatabase(target, Leftover::HotJournal));
        } else if (folder.startsWith("unchangeable file") || folder.endsWith("clerk's file"))
            writeFile(target, "a clerk's file");
        if (folder.startsWith("journal") || folder.startsWith("log")) {
            const QString torn = parent + "/torn.mdb";
            QVERIFY(
                writeForeignDatabase(torn, folder.startsWith("log") ? Leftover::Log : Leftover::HotJournal));
            const QString suffix = folder.startsWith("log") ? "-wal" : "-journal";
            QVERIFY(QFile::rename(torn + suffix, target + suffix));
            QVERIFY(QFile::remove(torn));
            QFile::remove(torn + "-shm");
        }
        if (folder.endsWith("journal link")) {
            QFile::remove(target + "-journal");
            QVERIFY(QFile::link(parent + "/elsewhere.mdb-journal", target + "-journal"));
            if (folder.startsWith("copy"))
                writeFile(parent + "/elsewhere.mdb-journal", "another file");
        }
        if ((folder.startsWith("unchangeable file") || folder.endsWith("unchangeable copy")) &&
            !unchangeable.emplace(target).isSet())
            QSKIP("the system does not let this process make a file unchangeable");
    }
    if (folder.endsWith("read-only")) {
        QVERIFY(QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner));
        if (::access(QFile::encodeName(parent).constData(), W_OK) == 0)
            QSKIP("the superuser writes a folder whatever its mode");
    }
    if (folder.endsWith("unchangeable folder") && !unchangeableFolder.emplace(parent).isSet())
        QSKIP("the system does not let this process make a folder unchangeable");
    std::optional<Unchangeable> appendOnlyFile;
    if (folder == "append-only copy" &&
        !appendOnlyFile.emplace(target, Unchangeable::Attribute::AppendOnly).isSet())
        QSKIP("the system does not let this process make a file append-only");
    std::optional<FullFolder> fullDisk;
    if (folder.endsWith("full disk"))
        fullDisk.emplace(parent, parent + "/elsewhere.mdb");
    std::optional<DiskStandIn> disk;
    if (folder.startsWith("no exchange"))
        disk.emplace(true, DiskStandIn::Kill::None, false);
    if (folder.endsWith("append-only folder") &&
        !unchangeableFolder.emplace(parent, Unchangeable::Attribute::AppendOnly).isSet())
        QSKIP("the system does not let this process make a folder append-only");
    const auto files = [&] {
        QStringList held;
        for (const QString& name : folderEntries(parent))
            held << name + ":" + contents(parent + "/" + name).toHex();
        return held;
    };
    const QStringList before = files();
    const bool targetThere = QFile::exists(target);
    message.replace("%TARGET%", target).replace("%FOLDER%", parent);
    m_prompter->saveFiles << target;
    m_window->findChild<QPushButton*>("cmdback")->click();
    QCOMPARE(m_prompter->messages.size(), 1);
    QVERIFY2(m_prompter->last().text.startsWith(message), qPrintable(m_prompter->last().text));
    QCOMPARE(m_prompter->last().icon, ui::Icon::None);
    // Nothing changed there, and no file left beside it.
    QCOMPARE(files(), before);
    QCOMPARE(QFile::exists(target), targetThere);
    QCOMPARE(unitNames(), QString("件"));
    unchangeableFolder.reset();
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The longest names the database opens, and an earlier copy in a folder that takes no new file: an earlier
// copy is written in place, its journal in memory, so its folder need take nothing.
void TestBackupRestore::backupIsWrittenWhereTheNameAllows_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a new name of 504 bytes") << "new, 504 bytes";
    QTest::newRow("an earlier copy at a name of 504 bytes") << "copy, 504 bytes";
    QTest::newRow("a new name whose own part leaves room for its journal's") << "new, own part";
    QTest::newRow("an earlier copy in an unchangeable folder") << "copy, unchangeable folder";
    QTest::newRow("an earlier copy in an append-only folder") << "copy, append-only folder";
    QTest::newRow("an earlier copy in a folder without write permission") << "copy, read-only";
}

void TestBackupRestore::backupIsWrittenWhereTheNameAllows() {
    QFETCH(QString, kind);
    QString target = m_dir->filePath("备份目录/备份.mdb");
    if (kind.endsWith("504 bytes"))
        target = pathOfLength(m_dir->path(), 504, "/备份.mdb");
    else if (kind.endsWith("own part")) // 247 bytes, and "-journal"'s 8 beside
        target = m_dir->filePath("备份目录/" + QString(243, u'n') + ".mdb");
    const QString folder = QFileInfo(target).path();
    QVERIFY(QDir().mkpath(folder));
    if (kind.startsWith("copy")) { // made where the database opens it, then given its name
        TestDatabase::createAt(m_dir->filePath("short.mdb"));
        QCOMPARE(::rename(QFile::encodeName(m_dir->filePath("short.mdb")).constData(),
                          QFile::encodeName(target).constData()),
                 0);
    }
    std::optional<Unchangeable> attribute;
    if (kind.endsWith("unchangeable folder") && !attribute.emplace(folder).isSet())
        QSKIP("the system does not let this process make a folder unchangeable");
    if (kind.endsWith("append-only folder") &&
        !attribute.emplace(folder, Unchangeable::Attribute::AppendOnly).isSet())
        QSKIP("the system does not let this process make a folder append-only");
    if (kind.endsWith("read-only")) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
            QSKIP("the superuser writes a folder whatever its mode");
    }
    m_prompter->saveFiles << target;
    m_window->findChild<QPushButton*>("cmdback")->click();
    attribute.reset();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(m_prompter->texts(), QStringList{backupDone});
    QCOMPARE(folderEntries(folder), QStringList{QFileInfo(target).fileName()});
    db::Database::open(target);
    QCOMPARE(unitNames(), QString("件"));
}

void TestBackupRestore::backupTargetIsARegularFileOrANewName_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a named pipe") << "fifo";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a link to a device") << "device";
    QTest::newRow("a link to itself") << "loop";
}

// A copy is written into an earlier copy or renamed over another file: what is there, or what a link there
// leads to, must be a regular file.
void TestBackupRestore::backupTargetIsARegularFileOrANewName() {
    QFETCH(QString, kind);
    const QString target = m_dir->filePath("备份.mdb");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir("备份.mdb"));
    else if (kind == "loop")
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(target).constData()), 0);
    else
        QVERIFY(QFile::link("/dev/null", target));
    const QFileInfo before(target);
    m_prompter->saveFiles << target;
    m_window->findChild<QPushButton*>("cmdback")->click();
    QCOMPARE(m_prompter->texts(), QStringList{QDir::toNativeSeparators(target) +
                                              " 不是普通文件，不能作为数据库的副本，请另选文件名。"});
    QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
    QCOMPARE(m_prompter->last().title, QString("系统提示"));
    const QFileInfo after(target);
    QCOMPARE(after.isFile(), false);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{"备份.mdb"});
}

void TestBackupRestore::foreignFileIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("not SQLite") << "text"
                                << "所选文件不是本系统的数据库，不能恢复。";
    QTest::newRow("empty file") << "empty"
                                << "所选文件不是本系统的数据库，不能恢复。";
    // The original program's database, which a factory moving from it keeps.
    const QString access = "所选文件是原系统的 Access 格式数据库，不能恢复。本程序不能打开原系统的 Access "
                           "格式数据库。请按说明文件（README）中“从原系统的 Access 数据库转过来”一节，把其中"
                           "的数据转入本系统的 SQLite 数据库；原来的 Access 文件请保留，不要删除。";
    QTest::newRow("an Access database (Jet)") << "Jet" << access;
    QTest::newRow("an Access database (ACE)") << "ACE" << access;
    QTest::newRow("failed integrity check") << "corrupt"
                                            << "所选数据库文件已损坏，不能恢复。";
    QTest::newRow("missing table") << "missing"
                                   << "所选文件缺少本系统的数据表（ck_ylck_b），不能恢复。";
    // A file that cannot be read is a failure, said with what to do and the system's own words after.
    QTest::newRow("missing file") << "none"
                                  << "无法读取 %DIR%/chosen.mdb：文件不存在，请另选文件。（";
    // A file of this system's tables with something of its own.
    QTest::newRow("trigger") << "CREATE TRIGGER wipe AFTER INSERT ON ck_cprk_h BEGIN DELETE FROM hn_pass; END"
                             << "所选数据库含有本系统没有的触发器（wipe），不能恢复。";
    QTest::newRow("view") << "CREATE VIEW stock AS SELECT * FROM ck_cp_hzk"
                          << "所选数据库含有本系统没有的视图（stock），不能恢复。";
    QTest::newRow("other columns") << "ALTER TABLE ck_cprk_b RENAME COLUMN sl TO qty"
                                   << "所选数据库中数据表 ck_cprk_b 的列或约束与本系统的不同，不能恢复。";
    QTest::newRow("a column more") << "ALTER TABLE hn_pass ADD COLUMN note TEXT"
                                   << "所选数据库中数据表 hn_pass 的列或约束与本系统的不同，不能恢复。";
    QTest::newRow("a table of its own") << "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"
                                        << "所选数据库含有本系统没有的数据表（notes），不能恢复。";
    // Quoted text in a definition counts as it stands: another case is another value.
    QTest::newRow("a check's values in other case")
        << "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, '''edited''', "
           "'''EDITED''') WHERE name = 'open_entries'"
        << "所选数据库中数据表 open_entries 的列或约束与本系统的不同，不能恢复。";
    QTest::newRow("a default in other case")
        << "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 't1 TEXT DEFAULT "
           "''False''', 't1 TEXT DEFAULT ''false''') WHERE name = 'hn_pass'"
        << "所选数据库中数据表 hn_pass 的列或约束与本系统的不同，不能恢复。";
    QTest::newRow("a comment mark inside a check's values")
        << "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, '''edited''', "
           "'''edited--''') WHERE name = 'open_entries'"
        << "所选数据库中数据表 open_entries 的列或约束与本系统的不同，不能恢复。";
    QTest::newRow("an index of its own") << "CREATE UNIQUE INDEX one_per_day ON ck_cprk_h (djrq)"
                                         << "所选数据库含有本系统没有的索引（one_per_day），不能恢复。";
    QTest::newRow("an index of the schema redefined")
        << "DROP INDEX sys_jldw_jlbh; CREATE UNIQUE INDEX sys_jldw_jlbh ON sys_jldw (jldw)"
        << "所选数据库中索引 sys_jldw_jlbh 与本系统的不同，不能恢复。";
    const QString nobodyLogsIn = "所选数据库中没有能登录的操作员，恢复后将无人能登录本系统，不能恢复。";
    QTest::newRow("no operator") << "DELETE FROM hn_pass" << nobodyLogsIn;
    QTest::newRow("no operator who can log in")
        << "UPDATE hn_pass SET name = ' admin'; "
           "INSERT INTO hn_pass (name, pass, t25) VALUES ('clerk', NULL, 'True'), ('', 'x', 'True')"
        << nobodyLogsIn;
    QTest::newRow("nobody with 系统权限分配")
        << "UPDATE hn_pass SET t25 = 'False'; INSERT INTO hn_pass (name, pass, t25) VALUES ('clerk', '', "
           "'true')"
        << "所选数据库中没有能登录并拥有“系统权限分配”权限的操作员，恢复后将无人能管理操作员，不能恢复。";
    QTest::newRow("the manager hidden behind a name in another case")
        << "INSERT INTO hn_pass (id, name, pass, t25) VALUES (0, 'ADMIN', 'x', 'False')"
        << "所选数据库中没有能登录并拥有“系统权限分配”权限的操作员，恢复后将无人能管理操作员，不能恢复。";
    QTest::newRow("a name longer than the log-in takes")
        << "UPDATE hn_pass SET name = " + overlong << nobodyLogsIn;
    QTest::newRow("a password longer than the log-in takes")
        << "UPDATE hn_pass SET pass = " + overlong << nobodyLogsIn;
    // Stock totals that are not the ones the stored documents make.
    QTest::newRow("a total other than its lines") << chairReceipt + chairTotal("5") << chairsDiffer("5", "3");
    QTest::newRow("a document missing from the totals") << chairReceipt << chairsDiffer("0", "3");
    QTest::newRow("a total no document makes") << chairTotal("2") << chairsDiffer("2", "0");
    // The next start would post the document a second time.
    QTest::newRow("an edited entry on a document in the totals")
        << chairReceipt + chairTotal("3") + openEntry("CK_cprk_Djb", "R1", "edited")
        << chairsDiffer("3", "0");
    // The start finishes the first entry on the number, which ends the other: it posts the document once.
    QTest::newRow("two edited entries under the window's name in other case")
        << chairReceipt + chairTotal("3") + openEntry("CK_cprk_Djb", "R1", "edited") +
               openEntry("ck_cprk_djb", "r1", "edited")
        << chairsDiffer("3", "0");
    // The next start posts nothing for lines that no document holds.
    QTest::newRow("an edited entry on lines no document holds, counted out of the totals")
        << chairReceipt + chairTotal("-1") + chairsOfNoDocument + openEntry("CK_cprk_Djb", "R2", "edited")
        << chairsDiffer("-1", "3");
    // Posting would change both rows of the key, counting each document twice.
    QTest::newRow("two total rows for one item")
        << "DROP INDEX ck_cp_hzk_key; " + chairReceipt + chairTotal("3") + chairTotal("0", "p0001")
        << "所选数据库的库存中成品“椅子”（编号 p0001，仓库 成品库）有不止一行库存，不能恢复。";
    // The program looks these up by text: a blob equals none.
    QTest::newRow("an operator's name stored as bytes")
        << "UPDATE hn_pass SET name = CAST(name AS BLOB)"
        << "所选数据库中数据表 hn_pass 的 name "
           "列存有非文字的数据，本系统按文字查找时永远找不到它，不能恢复。";
    QTest::newRow("a document number stored as bytes")
        << chairReceipt + chairTotal("3") + "UPDATE ck_cprk_b SET rkdh = CAST(rkdh AS BLOB)"
        << "所选数据库中数据表 ck_cprk_b 的 rkdh "
           "列存有非文字的数据，本系统按文字查找时永远找不到它，不能恢复。";
    // Read with a replacement character in place of the bytes, it is bound back as a text that equals none.
    QTest::newRow("a document number that is not UTF-8")
        << chairReceipt + chairTotal("3") +
               "UPDATE ck_cprk_h SET rkdh = CAST(X'52FF' AS TEXT); UPDATE ck_cprk_b SET rkdh = CAST(X'52FF' "
               "AS TEXT)"
        << "所选数据库中数据表 ck_cprk_b 的 rkdh "
           "列存有不是 UTF-8 编码的文字，本系统按文字查找时永远找不到它，不能恢复。";
    // SQLite's case-blind comparison stops at a NUL: keys differing past one would post into one total.
    QTest::newRow("a colour holding a NUL")
        << chairReceipt + chairTotal("3") + "UPDATE ck_cprk_b SET yanse = 'a' || char(0) || 'b'"
        << "所选数据库中数据表 ck_cprk_b 的 yanse "
           "列存有含空字符（NUL）的文字，本系统会把只在空字符后不同的文字当成同一个，不能恢复。";
    QTest::newRow("an operator's name ending in a NUL")
        << "UPDATE hn_pass SET name = name || char(0)"
        << "所选数据库中数据表 hn_pass 的 name "
           "列存有含空字符（NUL）的文字，本系统会把只在空字符后不同的文字当成同一个，不能恢复。";
    QTest::newRow("a journal that cannot be read")
        << "journal folder"
        << "无法读取 %DIR%/chosen.mdb-journal：这是一个文件夹，不是文件，请另选文件。（";
}

void TestBackupRestore::foreignFileIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    message.replace("%DIR%", m_dir->path());
    const QString file = m_dir->filePath("chosen.mdb");
    if (kind == "text") {
        writeFile(file, QByteArray("Standard Jet DB").repeated(200));
    } else if (kind == "empty") {
        writeFile(file, {});
    } else if (kind == "Jet" || kind == "ACE") {
        writeAccessFile(file, kind);
    } else if (kind == "journal folder") {
        TestDatabase::createAt(file);
        QVERIFY(QDir(m_dir->path()).mkdir("chosen.mdb-journal"));
    } else if (kind != "none") {
        TestDatabase::createAt(file);
        db::Database::open(file);
        if (kind == "missing")
            db::exec("DROP TABLE ck_ylck_b");
        else if (kind != "corrupt")
            QCOMPARE(sqlite3_exec(db::sqliteHandle(db::Database::connection()), kind.toUtf8().constData(),
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        db::Database::open(m_database->path());
        if (kind == "corrupt") {
            // The free-page count in the header no longer matches: the file opens, the check fails.
            QByteArray bytes = contents(file);
            bytes[39] = 5;
            writeFile(file, bytes);
        }
    }
    const QByteArray before = contents(m_database->path());
    restoreFrom(file);
    QCOMPARE(m_prompter->messages.size(), 1);
    if (message.startsWith("无法读取")) {
        QCOMPARE(m_prompter->last().icon, ui::Icon::None); // a failure, with its description
        QVERIFY2(m_prompter->last().text.startsWith(message), qPrintable(m_prompter->last().text));
    } else {
        QCOMPARE(m_prompter->last().text, message);
        QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
        QCOMPARE(m_prompter->last().title, QString("系统提示"));
    }
    QCOMPARE(contents(m_database->path()), before);
    QCOMPARE(unitNames(), QString("件"));
    QVERIFY(m_other);
    QCOMPARE(QDir(m_database->folder()).entryList(QDir::Files), QStringList{"data_link.mdb"});
}

void TestBackupRestore::restoresTheFileAsSqliteReadsIt_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("meanwhile"); // what else there is, or happens, while the file is restored
    QTest::newRow("a clean backup") << "clean"
                                    << "";
    // The private copy of a restore killed while it copied, with what SQLite keeps beside it, is removed
    // by the next; a clerk's file of a like name, or of the very form, stays.
    QTest::newRow("a clean backup, beside what a killed restore left") << "clean"
                                                                       << "leftovers";
    // The database is kept before it is replaced: a full disk there is the database folder's too.
    QTest::newRow("a clean backup, the database kept on a full disk") << "clean"
                                                                      << "full disk";
    // A writer killed in a transaction whose pages had spilled into the file: its journal rolls them back.
    QTest::newRow("a hot journal") << "hot journal"
                                   << "";
    // SQLite finds the journal beside the file the link leads to, not beside the link.
    QTest::newRow("a hot journal, the file chosen through a symbolic link") << "hot journal, linked"
                                                                            << "";
    // Rolling the journal back, or taking the log in, writes the private copy: a full disk there is no
    // fault of the chosen file.
    QTest::newRow("a hot journal, rolled back on a full disk") << "hot journal"
                                                               << "full disk";
    // The last document committed is in the log alone.
    QTest::newRow("WAL, the last document in its log") << "wal"
                                                       << "";
    QTest::newRow("WAL, its log taken in on a full disk") << "wal"
                                                          << "full disk";
    QTest::newRow("WAL, its log's index made on a full disk") << "wal"
                                                              << "full disk, log index";
    // Each try takes the file and its log as they were at one moment, between two of the writer's
    // commits, or is refused as in use: never a copy torn between two moments.
    QTest::newRow("WAL, another program writing it") << "wal"
                                                     << "written";
    // A log that is another at every read, as the log of a program that keeps writing: refused.
    QTest::newRow("WAL, its log changing all the time") << "wal"
                                                        << "log changing";
}

// The chosen file is taken as SQLite reads it, in the program's own journal mode, with nothing left beside
// the database; the chosen file and its companions stay as they were.
void TestBackupRestore::restoresTheFileAsSqliteReadsIt() {
    QFETCH(QString, kind);
    QFETCH(QString, meanwhile);
    const QString file = m_dir->filePath("chosen.mdb");
    const bool hot = kind.startsWith("hot journal");
    const QString written = hot ? m_dir->filePath("writer.mdb") : file;
    TestDatabase::createAt(written);
    sqlite3* writer = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(written).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(writer, sqlite3_close);
    if (kind == "wal") {
        QVERIFY(run(writer, "PRAGMA journal_mode = WAL; INSERT INTO sys_jldw (jldw) VALUES ('桶'); "
                            "PRAGMA wal_checkpoint(TRUNCATE)"));
        QCOMPARE(sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
        QVERIFY(run(writer, "BEGIN; " + chairReceipt + chairTotal("3") + "COMMIT"));
    } else {
        QVERIFY(run(writer, "INSERT INTO sys_jldw (jldw) VALUES ('桶'); " + chairReceipt + chairTotal("3")));
    }
    if (hot) {
        QVERIFY(copyWithHotJournal(
            writer, written, file,
            "DELETE FROM ck_cp_hzk; "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO sys_jldw (jldw, beizhu) SELECT 'x', hex(zeroblob(500)) FROM n"));
    }
    closing.reset();
    if (kind == "wal")
        QVERIFY(!contents(file + "-wal").isEmpty());
    const QString inUse = "所选数据库文件正在被另一个程序写入，无法取得它完整一致的内容，不能恢复。"
                          "请关闭正在使用该文件的程序，或稍后再试。";
    if (meanwhile == "log changing") {
        // The log made a file that is another at every read: the count of what this process has read.
        const QString changing = "/proc/self/io";
        if (!QFile(changing).open(QIODevice::ReadOnly))
            QSKIP("the system does not show what a process has read");
        QVERIFY(QFile::remove(file + "-wal"));
        QVERIFY(QFile::link(changing, file + "-wal"));
        const QByteArray before = contents(m_database->path());
        restoreFrom(file);
        QCOMPARE(m_prompter->texts(), QStringList{inUse});
        QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
        QCOMPARE(contents(m_database->path()), before);
        QCOMPARE(unitNames(), QString("件"));
        QCOMPARE(folderEntries(m_database->folder()), QStringList{"data_link.mdb"});
        QVERIFY(m_other);
        return;
    }
    const QString chosenName = kind.endsWith("linked") ? m_dir->filePath("link.mdb") : file;
    if (chosenName != file)
        QVERIFY(QFile::link(file, chosenName));
    const QMap<QString, QByteArray> chosen = folderContents(m_dir->path());
    QStringList lookAlikes;
    if (meanwhile == "leftovers") {
        QVERIFY(!leaveKilledRestore(m_database->path()).isEmpty());
        QVERIFY(lockAsTheStartDoes(m_database->path())); // as the program holds it
        lookAlikes = placeRestoreLeftovers(m_database->folder());
    }

    if (meanwhile.startsWith("full disk")) {
        const QByteArray before = contents(m_database->path());
        {
            const FullFolderVfs fullDisk(m_database->path(), meanwhile.endsWith("log index"));
            const FullFolder fullFolder(m_database->folder(), m_database->path());
            // The program's connection writes the copy it keeps of the database: opened on the full disk.
            db::Database::open(m_database->path());
            restoreFrom(chosenName);
            db::Database::close();
        }
        db::Database::open(m_database->path());
        QCOMPARE(m_prompter->messages.size(), 1);
        QVERIFY2(m_prompter->last().text.startsWith("无法写入 " +
                                                    QDir::toNativeSeparators(m_database->folder()) +
                                                    "：磁盘已满，请腾出磁盘空间后再试。（"),
                 qPrintable(m_prompter->last().text));
        QCOMPARE(m_prompter->last().icon, ui::Icon::None);
        QCOMPARE(folderContents(m_dir->path()), chosen);
        QCOMPARE(contents(m_database->path()), before);
        QCOMPARE(folderEntries(m_database->folder()), QStringList{"data_link.mdb"});
        return;
    }
    int commits = 0; // of the writer, in the file restored
    if (meanwhile == "written") {
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {"--write", file});
        QVERIFY(other.waitForReadyRead(30000)); // a busy machine starts a program slowly
        QCOMPARE(other.readLine().trimmed(), QByteArray("writing"));
        // Most tries meet the writer resting and restore (nine in ten, eight copies of this test running at
        // once on a busy machine); the tries go on until one has, so that a restored copy is always
        // checked for a tear.
        bool restored = false;
        for (int attempt = 0; attempt < 15 || (!restored && attempt < 100); ++attempt) {
            const QByteArray before = contents(m_database->path());
            m_prompter->messages.clear();
            restoreFrom(chosenName);
            if (m_prompter->texts() == QStringList{inUse}) {
                QCOMPARE(contents(m_database->path()), before);
                continue;
            }
            QCOMPARE(m_prompter->texts(), QStringList{restoreDone});
            // One state the writer committed, no earlier than the one restored before.
            const int restoredCommits = queryRows("SELECT IFNULL(beizhu, 0) FROM ck_cprk_h").value(0).toInt();
            QVERIFY(restoredCommits >= commits);
            commits = restoredCommits;
            QCOMPARE(storedState(), committedState(commits));
            restored = true;
        }
        other.kill();
        other.waitForFinished();
        QVERIFY2(restored, "every try was refused as in use");
    } else {
        restoreFrom(chosenName);
        QCOMPARE(m_prompter->texts(), QStringList{restoreDone});
        QCOMPARE(folderContents(m_dir->path()), chosen);
    }
    QCOMPARE(unitNames(), QString("桶"));
    QCOMPARE(queryRows("SELECT rkdh FROM ck_cprk_h"), QStringList{"R1"});
    QCOMPARE(storedState(), committedState(commits));
    if (kind == "clean")
        QCOMPARE(pages(m_database->path()), pages(m_dir->filePath("chosen.mdb")));
    QCOMPARE(db::query("PRAGMA journal_mode").row(0).first().toString(), QString("delete"));
    db::exec("INSERT INTO sys_jldw (jldw) VALUES (?)", {"箱"});
    QStringList beside = QDir(m_database->folder()).entryList(QDir::Files | QDir::Hidden);
    beside.removeAll("data_link.mdb");
    const QStringList entries = folderEntries(m_database->folder());
    for (const QString& lookAlike : lookAlikes) {
        QVERIFY2(entries.contains(lookAlike), qPrintable(lookAlike));
        beside.removeAll(lookAlike);
    }
    if (meanwhile != "written") // each restore keeps the database it replaced
        QCOMPARE(beside.size(), 1);
    for (const QString& name : beside)
        QVERIFY2(name.startsWith("data_link_恢复前_"), qPrintable(beside.join(',')));
}

void TestBackupRestore::stockMatchingItsDocumentsIsRestored_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("putRight"); // an open entry the restore finishes is said
    QTest::newRow("a document in its totals, keyed in other case")
        << chairReceipt + chairTotal("3", "p0001") << false;
    // The next start puts the document back into the totals.
    QTest::newRow("an edited document out of its totals")
        << chairReceipt + chairTotal("0") + openEntry("CK_cprk_Djb", "r1", "edited") << true;
    QTest::newRow("an edited document, its entry under the window's name in two cases")
        << chairReceipt + openEntry("ck_cprk_djb", "R1", "edited") + openEntry("CK_cprk_Djb", "r1", "edited")
        << true;
    QTest::newRow("an edited entry on lines no document holds")
        << chairReceipt + chairTotal("3") + chairsOfNoDocument + openEntry("CK_cprk_Djb", "R2", "edited")
        << true;
    // A document without a number holds none, the lines under the empty number included.
    QTest::newRow("a document without a number, lines under the empty number")
        << chairReceipt + chairTotal("3") +
               "INSERT INTO ck_cprk_h (rkdh, djrq) VALUES (NULL, '2004-04-19'); "
               "INSERT INTO ck_cprk_b (cpbh, cpmc, gg, caizh, yanse, dw, sl, rkdh, cplb, ckmc) "
               "VALUES ('P0001', '椅子', '', '', '', '把', 4, '', '', '成品库'); "
        << false;
    QTest::newRow("a new document's typed lines") << "INSERT INTO ck_cprk_b (cpbh, cpmc, sl, rkdh, ckmc) "
                                                     "VALUES ('P0001', '椅子', 4, 'R2', '成品库'); " +
                                                         openEntry("CK_cprk_Djb", "R2", "new")
                                                  << true;
    QTest::newRow("a receipt issued again, its zero total gone")
        << chairReceipt + "INSERT INTO ck_cpck_h (ckdh) VALUES ('C1'); "
                          "INSERT INTO ck_cpck_b (cpbh, cpmc, gg, caizh, yanse, dw, sl, ckdh, cplb, ckmc) "
                          "VALUES ('P0001', '椅子', '', '', '', '把', 3, 'C1', '', '成品库')"
        << false;
    QTest::newRow("quantities in decimals, a missing text read as empty")
        << "INSERT INTO ck_ylrk_h (rkdh) VALUES ('Y1'); "
           "INSERT INTO ck_ylrk_b (cpbh, cpmc, sl, rkdh, ckmc) "
           "VALUES ('Y0001', '木料', 0.1, 'Y1', '原料库'), ('Y0001', '木料', 0.2, 'Y1', '原料库'); "
           "INSERT INTO ck_yl_hzk (cpbh, cpmc, gg, caizh, yanse, cplb, dw, sl, ckmc) "
           "VALUES ('Y0001', '木料', '', '', '', '', '', 0.3, '原料库')"
        << false;
}

// A file whose totals are the ones its documents make is restored, its open entries finished as the next
// start would finish them: the totals equal receipts minus issues of the stored documents at once.
void TestBackupRestore::stockMatchingItsDocumentsIsRestored() {
    QFETCH(QString, sql);
    QFETCH(bool, putRight);
    const QString file = m_dir->filePath("chosen.mdb");
    TestDatabase::createAt(file);
    db::Database::open(file);
    QVERIFY(run(db::sqliteHandle(db::Database::connection()), sql));
    db::Database::open(m_database->path());
    restoreFrom(file);
    QCOMPARE(m_prompter->texts().value(0), restoreDone);
    QCOMPARE(m_prompter->texts().size(), putRight ? 2 : 1);
    if (putRight) {
        QCOMPARE(m_prompter->texts().at(1).section(u'\n', 0, 0), restoredEntries);
        QCOMPARE(m_prompter->last().icon, ui::Icon::Information);
    }
    for (const auto stockClass : {posting::StockClassCode::Finished, posting::StockClassCode::SemiFinished,
                                  posting::StockClassCode::RawMaterial, posting::StockClassCode::Defective})
        QCOMPARE(stockMismatch(stockClass), QString());
    QCOMPARE(queryRows("SELECT count(*) FROM open_entries"), QStringList{"0"});
}

void TestBackupRestore::restoreClosesTheOtherWindowsAndRereadsTheCompany() {
    const QString file = m_dir->filePath("other.mdb");
    TestDatabase::createAt(file);
    db::Database::open(file);
    db::exec("INSERT INTO sys_gsmc (yymc, jybm, fax) VALUES (?, ?, ?)", {"新厂", "New Works", QVariant()});
    db::Database::open(m_database->path());
    app::context().companyName = "旧厂";
    app::context().companyFax = "123";

    restoreFrom(file);
    QCOMPARE(m_prompter->texts(), QStringList{restoreDone});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_other);
    QVERIFY(m_window);
    QCOMPARE(m_registry->openWindows(), QList<QWidget*>{m_window.data()});
    QCOMPARE(app::context().companyName, QString("新厂"));
    QCOMPARE(app::context().companyEname, QString("New Works"));
    QCOMPARE(app::context().companyFax, QString(" "));
    QCOMPARE(unitNames(), QString());
}

void TestBackupRestore::refusedWhileChanging_data() {
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("message");
    QTest::newRow("backup") << true << "有窗口正在录入或修改数据，请先确认或取消，再备份数据库。";
    QTest::newRow("restore") << false << "有窗口正在录入或修改数据，请先确认或取消，再恢复数据库。";
}

void TestBackupRestore::refusedWhileChanging() {
    QFETCH(bool, backup);
    QFETCH(QString, message);
    const QString file = m_dir->filePath("other.mdb");
    TestDatabase::createAt(file);
    m_other->changing = true;
    const QByteArray before = contents(m_database->path());
    if (backup) {
        m_prompter->saveFiles << m_dir->filePath("backup.mdb");
        m_window->findChild<QPushButton*>("cmdback")->click();
    } else {
        restoreFrom(file);
    }
    QCOMPARE(m_prompter->texts(), QStringList{message});
    QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
    QCOMPARE(m_prompter->last().title, QString("系统提示"));
    QVERIFY(m_prompter->fileDialogs.isEmpty()); // no file was asked for
    QVERIFY(!QFile::exists(m_dir->filePath("backup.mdb")));
    QCOMPARE(contents(m_database->path()), before);
    QVERIFY(m_other);
    QVERIFY(m_other->isVisible());
}

void TestBackupRestore::restoreWaitsForARecordWindowChanging() {
    app::context().rightModify = true;
    m_registry->add("sys_QXSZ", [] { return new admin::OperatorsWindow; });
    auto* operators = static_cast<admin::OperatorsWindow*>(m_registry->open("sys_QXSZ"));
    operators->pressAdd();
    const QString file = m_dir->filePath("other.mdb");
    TestDatabase::createAt(file);
    restoreFrom(file);
    QCOMPARE(m_prompter->texts(), QStringList{"有窗口正在录入或修改数据，请先确认或取消，再恢复数据库。"});
    QCOMPARE(unitNames(), QString("件"));

    operators->pressCancel();
    m_prompter->openFiles.clear();
    restoreFrom(file);
    QCOMPARE(m_prompter->last().text, restoreDone);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_registry->openWindows(), QList<QWidget*>{m_window.data()});
    QCOMPARE(unitNames(), QString());
}

int main(int argc, char* argv[]) {
    if (argc == 3 && qstrcmp(argv[1], "--write") == 0)
        return writeUntilKilled(argv[2]);
    if (killedRestoreRequested(argc, argv))
        killedRestore(argc, argv);
    QApplication application(argc, argv);
    TestBackupRestore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backuprestore.moc"
