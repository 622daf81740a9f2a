#include "app/db/copies/backup.h"
#include "app/db/copies/restore.h"
#include "app/db/copies/restorerecord.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/file/fileerrors.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/sqlitehandle.h"
#include "tests/support/diskstandin.h"
#include "tests/support/firststemtaken.h"
#include "tests/support/testdatabase.h"
#include "tests/support/unchangeable.h"
#include "tests/support/vfsstandin.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <linux/capability.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The second program: this executable run with "--hold <database>" (takes the lock and keeps it until
// killed) or "--try <database>" (says whether it got the lock, and ends).
int lockingProgram(const char* mode, const char* database) {
    const bool got = lockAsTheStartDoes(QString::fromLocal8Bit(database));
    std::printf("%s\n", got ? "held" : "busy");
    std::fflush(stdout);
    if (got && qstrcmp(mode, "--hold") == 0)
        for (;;)
            ::pause();
    return 0;
}

// What a program bound by the modes of files, as a clerk's is, says when it locks path ("locked" when it gets
// the lock): a child of this process without the superuser's privileges, which let it read any file.
QString lockedWithoutPrivileges(const QString& path) {
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray said = "privileges kept";
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
        if (::syscall(SYS_capset, &header, none) == 0) {
            try {
                const db::DatabaseLock lock(path);
                said = "locked";
            } catch (const db::DbError& error) {
                said = error.description().toUtf8();
            }
        }
        [[maybe_unused]] const ssize_t written = ::write(channel[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t read; (read = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, read);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(said);
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// SQLite's default file system, failing or killing the process where the write of a database begins:
// its rollback journal cannot be made (a folder that may not be written), takes no byte (a full disk), or
// the process is killed while the journal is written, amid the database file's pages, or once the journal
// is deleted (the transaction committed); or the database file is made unchangeable once its first page
// is written, until the object goes. Files opened before it is made keep the default.
class FaultyVfs {
public:
    FaultyVfs(const QString& database, const QString& fault) {
        s_database = QFileInfo(database).canonicalFilePath().toUtf8();
        s_fault = fault;
        s_base = copyDefaultVfs(s_vfs, "faulty");
        s_vfs.xOpen = open;
        s_vfs.xDelete = remove;
        s_vfs.xGetLastError = lastError;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~FaultyVfs() {
        sqlite3_vfs_register(s_base, 1);
        s_unchangeable.reset();
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

private:
    static bool isJournal(const char* name) { return name && s_database + "-journal" == name; }
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        const bool journal = isJournal(name);
        if (journal && s_fault == u"read-only folder") {
            s_error = EACCES;
            return SQLITE_CANTOPEN;
        }
        const int opened = s_base->xOpen(s_base, name, file, flags, outFlags);
        const bool database = name && (flags & SQLITE_OPEN_MAIN_DB) && s_database == name;
        const bool onDatabase = s_fault == u"database" || s_fault == u"made unchangeable";
        if (opened == SQLITE_OK && file->pMethods && ((journal && !onDatabase) || (database && onDatabase))) {
            s_baseMethods = file->pMethods;
            s_methods = *file->pMethods;
            s_methods.xWrite = write;
            file->pMethods = &s_methods;
        }
        return opened;
    }
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        if (s_fault == u"full disk")
            return SQLITE_FULL;
        if (s_fault == u"journal")
            ::raise(SIGKILL);
        if (s_fault == u"made unchangeable" && s_writes++ == 1)
            s_unchangeable.emplace(QString::fromUtf8(s_database));
        const int written = s_baseMethods->xWrite(file, data, amount, offset);
        if (s_fault == u"database")
            ::raise(SIGKILL); // one page written, the others not
        return written;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDirectory) {
        const int removed = s_base->xDelete(s_base, name, syncDirectory);
        if (isJournal(name) && s_fault == u"committed")
            ::raise(SIGKILL);
        return removed;
    }
    static int lastError(sqlite3_vfs*, int size, char* text) {
        return s_error != 0 ? s_error : s_base->xGetLastError(s_base, size, text);
    }

    // Static: a connection opened through it may outlive it.
    static inline sqlite3_vfs s_vfs{};
    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_io_methods s_methods{};
    static inline const sqlite3_io_methods* s_baseMethods = nullptr;
    static inline QByteArray s_database;
    static inline QString s_fault;
    static inline int s_error = 0;
    static inline int s_writes = 0;
    static inline std::optional<Unchangeable> s_unchangeable;
};

// The program killed during a restore: "--restore-killed <moment> <database> <chosen file>", and with a
// further "--first-stem-taken", the clerk's files of the names of the first stem it draws (FirstStemTaken).
int killedRestore(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QString database = QString::fromLocal8Bit(argv[3]);
    db::Database::open(database);
    if (!lockAsTheStartDoes(database))
        return 1;
    const QString moment = QString::fromLocal8Bit(argv[2]);
    const FaultyVfs vfs(database, moment);
    // Naming the kept copy on a disk that renames only by replacing: killed as it links the copy's name,
    // or, on a disk without hard links either, as it renames the copy over the empty file that took it.
    std::optional<DiskStandIn> disk;
    if (moment == u"linking the kept copy")
        disk.emplace(true, DiskStandIn::Kill::AfterLink);
    else if (moment == u"renaming the kept copy")
        disk.emplace(false, DiskStandIn::Kill::BeforeRename);
    std::optional<FirstStemTaken> clerksFiles;
    if (argc == 6)
        clerksFiles.emplace();
    db::Database::open(database);
    try {
        db::restoreDatabase(QString::fromLocal8Bit(argv[4]), restoreMoment());
    } catch (const db::DbError&) {
        return 2;
    }
    return 0;
}

} // namespace

class TestDatabaseLock : public QObject {
    Q_OBJECT
private slots:
    void init() { m_database = new TestDatabase; }
    void cleanup() {
        delete m_database;
        for (QProcess* program : std::as_const(m_programs)) {
            program->kill();
            program->waitForFinished();
        }
        qDeleteAll(m_programs);
        m_programs.clear();
    }

    void heldByAnotherProgramIsRefusedUntilItIsKilled();
    void secondProgramIsRefused_data();
    void secondProgramIsRefused();
    void lockHoldsAcrossARestore_data();
    void lockHoldsAcrossARestore();
    void failedWriteLeavesTheDatabaseAsItWas_data();
    void failedWriteLeavesTheDatabaseAsItWas();
    void fileMadeUnchangeableDuringTheWriteKeepsItsJournal();
    void killedRestoreLeavesOldOrNewDataWhole_data();
    void killedRestoreLeavesOldOrNewDataWhole();
    void recordNotWrittenByARestoreRemovesNothingElse_data();
    void recordNotWrittenByARestoreRemovesNothingElse();
    void programThatCanOnlyReadTheFile_data();
    void programThatCanOnlyReadTheFile();
    void fileThatCannotBeOpenedIsSaidInChinese_data();
    void fileThatCannotBeOpenedIsSaidInChinese();

private:
    QProcess* start(const char* mode, const QString& database) {
        auto* program = new QProcess;
        m_programs << program;
        program->start(QCoreApplication::applicationFilePath(), {QLatin1String(mode), database});
        return program;
    }
    QProcess* start(const char* mode) { return start(mode, m_database->path()); }
    static QString answer(QProcess* program) {
        if (!program->waitForReadyRead(30000)) // a busy machine starts a program slowly
            return {};
        return QString::fromLatin1(program->readLine()).trimmed();
    }

    TestDatabase* m_database = nullptr;
    QList<QProcess*> m_programs;
};

void TestDatabaseLock::heldByAnotherProgramIsRefusedUntilItIsKilled() {
    QProcess* holder = start("--hold");
    QCOMPARE(answer(holder), QStringLiteral("held"));
    QVERIFY(!lockAsTheStartDoes(m_database->path()));
    // A crash frees it: the kernel drops the lock with the process.
    ::kill(pid_t(holder->processId()), SIGKILL);
    QVERIFY(holder->waitForFinished());
    QVERIFY(lockAsTheStartDoes(m_database->path()));
}

// Whatever name the second program reaches the file by, and whatever became of the lock file that an
// earlier version of the program kept beside it.
void TestDatabaseLock::secondProgramIsRefused_data() {
    QTest::addColumn<QString>("route");       // how the second program names the file
    QTest::addColumn<QString>("oldLockFile"); // what happens to it once the first program runs
    QTest::newRow("the same path") << "same"
                                   << "";
    QTest::newRow("another spelling of the path") << "spelling"
                                                  << "";
    QTest::newRow("a symbolic link") << "symbolic"
                                     << "";
    QTest::newRow("a hard link in another folder") << "hard"
                                                   << "";
    QTest::newRow("old lock file left there") << "same"
                                              << "kept";
    QTest::newRow("old lock file deleted") << "same"
                                           << "deleted";
    QTest::newRow("old lock file replaced") << "same"
                                            << "replaced";
    QTest::newRow("hard link, old lock file deleted") << "hard"
                                                      << "deleted";
}

void TestDatabaseLock::secondProgramIsRefused() {
    QFETCH(QString, route);
    QFETCH(QString, oldLockFile);
    const QString oldLock = m_database->path() + "-lock";
    if (!oldLockFile.isEmpty())
        writeFile(oldLock, {});
    QVERIFY(lockAsTheStartDoes(m_database->path()));

    QTemporaryDir otherFolder;
    QString second = m_database->path();
    if (route == u"spelling")
        second = m_database->folder() + "/./data_link.mdb";
    else if (route == u"symbolic") {
        second = otherFolder.filePath("data_link.mdb");
        QVERIFY(QFile::link(m_database->path(), second));
    } else if (route == u"hard") {
        second = otherFolder.filePath("data_link.mdb");
        QCOMPARE(
            ::link(QFile::encodeName(m_database->path()).constData(), QFile::encodeName(second).constData()),
            0);
    }
    if (oldLockFile == u"deleted" || oldLockFile == u"replaced")
        QVERIFY(QFile::remove(oldLock));
    if (oldLockFile == u"replaced")
        writeFile(oldLock, {});
    QCOMPARE(answer(start("--try", second)), QStringLiteral("busy"));
    // This program holds the file under any of its names.
    QVERIFY(lockAsTheStartDoes(second));
}

// A restore writes into the database file, which a factory may keep on a share and reach through a link
// from each program folder: every name of the file shows the restored data, the links stay links, and the
// lock stays on the file. A refused restore leaves it all as it was; so does one on a file of two names
// (hard links), as a kill in the middle of the write would leave the journal beside one name only.
void TestDatabaseLock::lockHoldsAcrossARestore_data() {
    QTest::addColumn<QString>("route"); // how the program folder reaches the file
    QTest::addColumn<QString>("refusal");
    const QString secondName = "无法写入 %PROGRAM%，这次操作没有保存：该文件另有硬链接（共 2 个名称）。";
    QTest::newRow("restored") << "same"
                              << "";
    QTest::newRow("refused") << "same"
                             << "不能恢复";
    QTest::newRow("restored through a symbolic link") << "symbolic"
                                                      << "";
    QTest::newRow("refused on a file given a second name in another program folder")
        << "second name" << secondName;
}

void TestDatabaseLock::lockHoldsAcrossARestore() {
    QFETCH(QString, route);
    QFETCH(QString, refusal);
    const QString shared = m_database->path();
    QTemporaryDir programFolder;
    QTemporaryDir secondFolder;
    const QString program = route == u"symbolic" ? programFolder.filePath("data_link.mdb") : shared;
    if (route == u"symbolic")
        QVERIFY(QFile::link(shared, program));
    db::Database::open(program);
    QVERIFY(lockAsTheStartDoes(program));
    const QString backup = m_database->folder() + "/backup.mdb";
    db::snapshotTo(backup);
    db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('桶')")); // what only the database holds
    // A second program folder's name of the file, given while the program runs.
    const QString second = secondFolder.filePath("data_link.mdb");
    if (route == u"second name")
        QCOMPARE(::link(QFile::encodeName(shared).constData(), QFile::encodeName(second).constData()), 0);
    const auto check = [&](db::Connection) {
        if (refusal == u"不能恢复")
            throw db::NotStockroomFile(refusal);
    };
    try {
        db::restoreDatabase(backup, restoreMoment(), check);
        QVERIFY(refusal.isEmpty());
    } catch (const db::DbError& error) {
        QVERIFY2(!refusal.isEmpty() && error.description().startsWith(QString(refusal).replace(
                                           "%PROGRAM%", QDir::toNativeSeparators(program))),
                 qPrintable(error.description()));
    }
    QVERIFY(db::Database::isOpen());
    const int expected = refusal.isEmpty() ? 0 : 1;
    const QString buckets = QStringLiteral("SELECT count(*) AS n FROM sys_jldw WHERE jldw = '桶'");
    QCOMPARE(db::query(buckets).value("n").toInt(), expected);
    for (const QString& name : {program, shared}) {
        sqlite3* reader = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(name).constData(), &reader, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        const int found = db::query(db::asConnection(reader), buckets).value("n").toInt();
        sqlite3_close(reader);
        QCOMPARE(found, expected);
    }
    QCOMPARE(QFileInfo(program).isSymLink(), route == u"symbolic");
    const auto inode = [](const QString& name) {
        struct stat status {};
        return ::stat(QFile::encodeName(name).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    QCOMPARE(inode(program), inode(shared));
    // The kept copy lies beside the name the program opened the database by.
    const QStringList kept{keptCopy};
    QCOMPARE(QDir(m_database->folder()).entryList(QDir::Files),
             QStringList({"backup.mdb", "data_link.mdb"}) +
                 (refusal.isEmpty() && route != u"symbolic" ? kept : QStringList()));
    if (route == u"symbolic")
        QCOMPARE(QDir(programFolder.path()).entryList({"data_link_*"}, QDir::Files),
                 refusal.isEmpty() ? kept : QStringList());
    QCOMPARE(answer(start("--try", shared)), QStringLiteral("busy"));
}

// The restored data cannot be written into the file: the reason is said, with what to do, and the
// database keeps the data it had, locked and open, with nothing left beside it.
void TestDatabaseLock::failedWriteLeavesTheDatabaseAsItWas_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("a full disk") << "full disk"
                                 << "：磁盘已满，请腾出磁盘空间后再试。（";
    QTest::newRow("a folder that may not be written")
        << "read-only folder"
        << "：没有写入该文件夹的权限，请管理员开放写入权限后再试。（";
    // Found before the write begins: SQLite would leave its journal beside a file it could not roll back,
    // which no program could read then, not even one that only reads.
    QTest::newRow("the file made unchangeable")
        << "unchangeable"
        << "：该文件是只读的或被设为不可更改，请管理员解除该文件的只读或不可更改设置后再试。（";
}

void TestDatabaseLock::failedWriteLeavesTheDatabaseAsItWas() {
    QFETCH(QString, fault);
    QFETCH(QString, said);
    QVERIFY(lockAsTheStartDoes(m_database->path()));
    const QString backup = m_database->folder() + "/backup.mdb";
    db::snapshotTo(backup);
    db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('桶')")); // what only the database holds
    const QString buckets = QStringLiteral("SELECT count(*) AS n FROM sys_jldw WHERE jldw = '桶'");
    {
        const FaultyVfs vfs(m_database->path(), fault);
        db::Database::open(m_database->path());
        std::optional<Unchangeable> unchangeable;
        if (fault == u"unchangeable" && !unchangeable.emplace(m_database->path()).isSet())
            QSKIP("the system does not let this process make a file unchangeable");
        try {
            db::restoreDatabase(backup, restoreMoment());
            QFAIL("restored");
        } catch (const db::DbError& error) {
            QVERIFY2(error.description().startsWith("无法写入 " +
                                                    QDir::toNativeSeparators(m_database->path()) + said),
                     qPrintable(error.description()));
        }
        // Open, and read as before.
        QCOMPARE(db::query(buckets).value("n").toInt(), 1);
        QCOMPARE(QDir(m_database->folder()).entryList(QDir::Files),
                 (QStringList{"backup.mdb", "data_link.mdb"}));
        // A program that may only read the file starts on it.
        sqlite3* reader = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(m_database->path()).constData(), &reader,
                                 SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        const int found = db::query(db::asConnection(reader), buckets).value("n").toInt();
        sqlite3_close(reader);
        QCOMPARE(found, 1);
    }
    db::Database::open(m_database->path());
    QCOMPARE(db::query(buckets).value("n").toInt(), 1);
    QCOMPARE(db::query(QStringLiteral("PRAGMA integrity_check")).row(0).first().toString(), QString("ok"));
    QCOMPARE(answer(start("--try")), QStringLiteral("busy"));
    QCOMPARE(QDir(m_database->folder()).entryList(QDir::Files), (QStringList{"backup.mdb", "data_link.mdb"}));
}

// The file made unchangeable while a restore writes into it: SQLite can neither finish the write nor roll it
// back, and leaves its journal beside the file, which no program can read then, not even one that only
// reads, until the file can be written again and the journal is rolled back into it. The restore says so,
// and the kept copy holds the database as it was meanwhile.
void TestDatabaseLock::fileMadeUnchangeableDuringTheWriteKeepsItsJournal() {
    QVERIFY(lockAsTheStartDoes(m_database->path()));
    const QString backup = m_database->folder() + "/backup.mdb";
    db::snapshotTo(backup);
    if (!Unchangeable(backup).isSet())
        QSKIP("the system does not let this process make a file unchangeable");
    db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('桶')")); // what only the database holds
    const QString buckets = QStringLiteral("SELECT count(*) AS n FROM sys_jldw WHERE jldw = '桶'");
    const QString kept = m_database->folder() + "/" + QString(keptCopy);
    const QString database = QDir::toNativeSeparators(m_database->path());
    const QString cannotRollBack =
        "数据库文件有一次没有完成的写入，要用它旁边的日志文件（-journal）撤回，但该文件现在"
        "不能写入，所以无法读取。请管理员解除该文件的只读或不可更改设置后再试；不要删除"
        "那个日志文件，否则数据会损坏。";
    {
        const FaultyVfs vfs(m_database->path(), "made unchangeable");
        db::Database::open(m_database->path());
        try {
            db::restoreDatabase(backup, restoreMoment());
            QFAIL("restored");
        } catch (const db::DbError& error) {
            const QStringList lines = error.description().split(u'\n');
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines.at(0).startsWith("无法写入 " + database + "：该文件是只读的或被设为不可更改"),
                     qPrintable(lines.at(0)));
            QVERIFY2(lines.at(1).startsWith("数据库 " + database + " 无法再打开（" + cannotRollBack),
                     qPrintable(lines.at(1)));
            QVERIFY2(lines.at(1).endsWith("请退出并重新启动本程序。恢复前的数据库另存在 " +
                                          QDir::toNativeSeparators(kept) + "。"),
                     qPrintable(lines.at(1)));
        }
        QVERIFY(!db::Database::isOpen());
        QVERIFY(QFile::exists(m_database->path() + "-journal"));
        try {
            db::Database::open(m_database->path());
            QFAIL("opened");
        } catch (const db::DbError& error) {
            QVERIFY2(error.description().startsWith(cannotRollBack), qPrintable(error.description()));
        }
        db::Database::open(kept);
        QCOMPARE(db::query(buckets).value("n").toInt(), 1);
        db::Database::close();
    }
    // Changeable again: the journal is rolled back as the file opens.
    db::Database::open(m_database->path());
    QCOMPARE(db::query(buckets).value("n").toInt(), 1);
    QCOMPARE(db::query(QStringLiteral("PRAGMA integrity_check")).row(0).first().toString(), QString("ok"));
    QVERIFY(!QFile::exists(m_database->path() + "-journal"));
}

// The program killed while a restore writes into the database: the file holds the old data or the new,
// whole, once it is opened again (a hot journal rolled back). The next start removes the files the restore
// made for itself: the copy it kept of the database stays whole, or is not there at all. A clerk's files
// of names the restore would have used stay: the restore takes other names.
void TestDatabaseLock::killedRestoreLeavesOldOrNewDataWhole_data() {
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("kept");  // the name the kept copy has, if it has one
    QTest::addColumn<QString>("clerk"); // what a clerk's files hold: the kept copy's name, the first stem's
    const QString kept = keptCopy;
    QTest::newRow("linking the kept copy") << "linking the kept copy" << false << kept << "";
    QTest::newRow("renaming the kept copy over the empty file that took its name")
        << "renaming the kept copy" << false << QString() << "";
    QTest::newRow("writing the journal") << "journal" << false << kept << "";
    QTest::newRow("amid the database file's pages") << "database" << false << kept << "";
    QTest::newRow("once committed") << "committed" << true << kept << "";
    // The kept copy takes the next name.
    QTest::newRow("linking the kept copy, a clerk's empty file of its name")
        << "linking the kept copy" << false << "data_link_恢复前_20040419_140509_2.mdb"
        << "kept copy";
    QTest::newRow("renaming the kept copy over an empty file, a clerk's empty file of its name")
        << "renaming the kept copy" << false << QString() << "kept copy";
    // The restore takes another stem.
    QTest::newRow("writing the journal, a clerk's files of names beside the first stem's")
        << "journal" << false << kept << "first stem";
}

void TestDatabaseLock::killedRestoreLeavesOldOrNewDataWhole() {
    QFETCH(QString, moment);
    QFETCH(bool, restored);
    QFETCH(QString, kept);
    QFETCH(QString, clerk);
    const QDir folder(m_database->folder());
    const QString backup = folder.filePath("backup.mdb");
    db::snapshotTo(backup);
    db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('桶')"));
    db::Database::close();
    QStringList left{"backup.mdb", "data_link.mdb"};
    QStringList arguments{QStringLiteral("--restore-killed"), moment, m_database->path(), backup};
    if (clerk == u"kept copy") {
        writeFile(folder.filePath(keptCopy), {});
        left << keptCopy;
    } else if (clerk == u"first stem") {
        arguments << QStringLiteral("--first-stem-taken");
    }
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    db::Database::open(m_database->path());
    QCOMPARE(db::query(QStringLiteral("PRAGMA integrity_check")).row(0).first().toString(), QString("ok"));
    const QString buckets = QStringLiteral("SELECT count(*) AS n FROM sys_jldw WHERE jldw = '桶'");
    QCOMPARE(db::query(buckets).value("n").toInt(), restored ? 0 : 1);
    QVERIFY(lockAsTheStartDoes(m_database->path()));
    db::removeRestoreLeftovers(m_database->path());
    if (clerk == u"first stem") {
        const QStringList clerksFiles = folder.entryList({"data_link.mdb.恢复中.*"});
        QCOMPARE(clerksFiles.size(), FirstStemTaken::suffixes().size());
        const QString stem = clerksFiles.first().chopped(FirstStemTaken::suffixes().first().size());
        for (const QString& suffix : FirstStemTaken::suffixes())
            QVERIFY2(clerksFiles.contains(stem + suffix), qPrintable(clerksFiles.join(u',')));
        left << clerksFiles;
    }
    if (!kept.isEmpty())
        left << kept;
    left.sort();
    QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    entries.removeOne(
        "data_link.mdb-journal"); // SQLite's own, begun and never hot, which its next write takes
    QCOMPARE(entries, left);
    if (!kept.isEmpty()) {
        db::Database::open(folder.filePath(kept));
        QCOMPARE(db::query(buckets).value("n").toInt(), 1);
    }
}

// A record made or changed by hand (or copied from another folder) names files that are not the restore's:
// they all stay, with the record, and the error output says so. The files of the record's own stem go,
// unless the record as a whole is none a restore writes.
void TestDatabaseLock::recordNotWrittenByARestoreRemovesNothingElse_data() {
    QTest::addColumn<QByteArray>("line");       // the line added to the record
    QTest::addColumn<QByteArrayList>("clerks"); // the clerk's empty files in the database's folder
    QTest::addColumn<QString>("whole");         // what makes the whole record no restore's, if anything
    QTest::newRow("a kept copy's line naming a clerk's empty file")
        << QByteArray("kept\tclerk_empty.txt") << QByteArrayList{"clerk_empty.txt"} << QString();
    QTest::newRow("a kept copy's line naming a clerk's empty file of a like name")
        << QByteArray("kept\tdata_link_恢复前_x.mdb") << QByteArrayList{"data_link_恢复前_x.mdb"}
        << QString();
    QTest::newRow("a kept copy's line naming the database, empty")
        << QByteArray("kept\tdata_link.mdb") << QByteArrayList{} << QString();
    QTest::newRow("a kept copy's line naming the database's journal in another case")
        << QByteArray("kept\tDATA_LINK.MDB-journal") << QByteArrayList{"DATA_LINK.MDB-journal"} << QString();
    QTest::newRow("a copy's line naming another stem's copy")
        << QByteArray("copy\tdata_link.mdb.恢复中.usr123")
        << QByteArrayList{"data_link.mdb.恢复中.usr123", "data_link.mdb.恢复中.usr123-journal"} << QString();
    QTest::newRow("a name ending in a CR")
        << QByteArray("kept\tdata_link_恢复前_20040419_140509_3.mdb\r")
        << QByteArrayList{"data_link_恢复前_20040419_140509_3.mdb\r"} << QString();
    QTest::newRow("a name holding a NUL")
        << QByteArray("kept\tdata_link_恢复前_20040419_140509_3.mdb").append('\0').append(".txt")
        << QByteArrayList{"data_link_恢复前_20040419_140509_3.mdb"} << QString();
    QTest::newRow("a name holding a C1 control")
        << QByteArray("kept\tdata_link_恢复前_20040419_140509_4\xc2\x85.mdb")
        << QByteArrayList{"data_link_恢复前_20040419_140509_4\xc2\x85.mdb"} << QString();
    // Qt would read it as one of its resources, and the removal take place in the working folder.
    QTest::newRow("a name beginning with a colon")
        << QByteArray("kept\t:clerk_empty.txt") << QByteArrayList{":clerk_empty.txt"} << QString();
    QTest::newRow("a kind of line a restore does not write")
        << QByteArray("remove\tclerk_empty.txt") << QByteArrayList{"clerk_empty.txt"} << QString();
    // Set aside whole, though each line is one a restore writes: the copy of its own stem stays too.
    const QByteArray taken("taken\tdata_link_恢复前_20040419_140509.mdb");
    QTest::newRow("a record of 1 MB") << taken << QByteArrayList{} << "1 MB";
    QTest::newRow("a record with CRLF line ends") << taken << QByteArrayList{} << "CRLF";
}

void TestDatabaseLock::recordNotWrittenByARestoreRemovesNothingElse() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArrayList, clerks);
    QFETCH(QString, whole);
    const QString folder = m_database->folder();
    db::Database::close();
    if (line == "kept\tdata_link.mdb")
        writeFile(m_database->path(), {}); // the database emptied
    QTemporaryDir working;
    const QString workingBefore = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(workingBefore); });
    for (const QByteArray& name : clerks) {
        writeFile(folder + '/' + QString::fromUtf8(name), {});
        writeFile(working.path() + '/' + QString::fromUtf8(name), {});
    }
    const auto folderEntries = [](const QString& path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name);
    };
    const QString stem = "data_link.mdb.恢复中.Ab12Cd";
    writeFile(folder + '/' + stem, "SQLite format 3"); // the record's own copy, which goes with its record
    const QString record = folder + '/' + stem + ".记录";
    QByteArray text = "本程序恢复数据库时使用以下临时文件；恢复中断时，程序下次启动时删除它们：\ncopy\t" +
                      stem.toUtf8() + '\n' + line + '\n';
    if (whole == "1 MB")
        text += (line + '\n').repeated((1 << 20) / (line.size() + 1));
    else if (whole == "CRLF")
        text.replace("\n", "\r\n");
    writeFile(record, text);
    const QStringList stays = [&] {
        QStringList entries = folderEntries(folder);
        if (whole.isEmpty())
            entries.removeOne(stem);
        return entries;
    }();
    const QStringList workingEntries = folderEntries(working.path());
    QVERIFY(lockAsTheStartDoes(m_database->path()));
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(
            "^恢复数据库的记录文件 " + QRegularExpression::escape(record) +
            (whole.isEmpty()
                 ? " 中有 1 行不是本程序恢复数据库时写下的"
                 : " 不是本程序恢复数据库时写下的，或者无法读取，"
                   "本程序没有按它删除任何文件，并保留了这个记录文件，请管理员查看后把它删除。$")));
    db::removeRestoreLeftovers(m_database->path());
    QCOMPARE(folderEntries(folder), stays);
    QCOMPARE(folderEntries(working.path()), workingEntries);
}

// A program whose clerk may only read the file takes the lock shared: it cannot start while a program
// that can write holds the file, nor the other way round; two that can only read change nothing.
void TestDatabaseLock::programThatCanOnlyReadTheFile_data() {
    QTest::addColumn<bool>("firstWrites");
    QTest::addColumn<bool>("secondWrites");
    QTest::addColumn<bool>("secondStarts");
    QTest::newRow("the second reads") << true << false << false;
    QTest::newRow("the first reads") << false << true << false;
    QTest::newRow("both read") << false << false << true;
}

// The file's mode keeps a clerk's program from writing it; the superuser's only its being unchangeable.
void TestDatabaseLock::programThatCanOnlyReadTheFile() {
    QFETCH(bool, firstWrites);
    QFETCH(bool, secondWrites);
    QFETCH(bool, secondStarts);
    const QString path = m_database->path();
    std::optional<Unchangeable> unchangeable;
    // Whether the file now refuses this process a write exactly when it is to.
    const auto letWrite = [&](bool writes) {
        unchangeable.reset();
        QFile::setPermissions(path, writes ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           : QFileDevice::ReadOwner);
        if (!writes)
            unchangeable.emplace(path);
        return writes == (::access(QFile::encodeName(path).constData(), W_OK) == 0);
    };
    if (!letWrite(firstWrites))
        QSKIP("the system does not let this process make a file unchangeable");
    QCOMPARE(answer(start("--hold")), QStringLiteral("held"));
    QVERIFY(letWrite(secondWrites));
    QCOMPARE(lockAsTheStartDoes(path), secondStarts);
}

void TestDatabaseLock::fileThatCannotBeOpenedIsSaidInChinese_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said");
    QTest::newRow("missing") << "missing"
                             << "文件不存在";
    QTest::newRow("a folder of that name") << "folder"
                                           << "这个名称不是普通文件（而是文件夹、管道或设备）";
    QTest::newRow("unreadable") << "unreadable"
                                << "没有读取该文件的权限，请让管理员检查该文件及其文件夹的访问权限（";
}

void TestDatabaseLock::fileThatCannotBeOpenedIsSaidInChinese() {
    QFETCH(QString, file);
    QFETCH(QString, said);
    const QString path = m_database->folder() + "/" + file + ".mdb";
    if (file == u"folder")
        QVERIFY(QDir().mkdir(path));
    if (file == u"unreadable") {
        TestDatabase::createAt(path);
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    const QString told = lockedWithoutPrivileges(path);
    QVERIFY2(told.startsWith(said), qPrintable(told));
    QVERIFY(!QFile::exists(path + "-lock"));
}

int main(int argc, char* argv[]) {
    if ((argc == 5 || argc == 6) && qstrcmp(argv[1], "--restore-killed") == 0)
        return killedRestore(argc, argv);
    if (argc == 3 && (qstrcmp(argv[1], "--hold") == 0 || qstrcmp(argv[1], "--try") == 0))
        return lockingProgram(argv[1], argv[2]);
    QCoreApplication application(argc, argv);
    TestDatabaseLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_databaselock.moc"
