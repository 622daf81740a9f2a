#include "app/db/database.h"
#include "app/db/databasefile.h"
#include "app/db/databaselock.h"
#include "app/db/dberror.h"
#include "app/db/sql.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The second program: this executable run with "--hold <database>" (takes the lock and keeps it until
// killed) or "--try <database>" (says whether it got the lock, and ends).
int lockingProgram(const char* mode, const char* database) {
    const bool got = db::DatabaseLock::acquire(QString::fromLocal8Bit(database));
    std::printf("%s\n", got ? "held" : "busy");
    std::fflush(stdout);
    if (got && qstrcmp(mode, "--hold") == 0)
        for (;;)
            ::pause();
    return 0;
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// The default file system of SQLite, but for one open of a database file that it refuses; with fullDisk
// it then lets no file grow until the next open of that file, as a disk that has filled up.
class RefusingVfs {
public:
    RefusingVfs(const QString& refused, bool fullDisk) {
        s_refused = QFileInfo(refused).canonicalFilePath();
        s_fullDisk = fullDisk;
        s_refusing = true;
        s_base = sqlite3_vfs_find(nullptr);
        m_vfs = *s_base;
        m_vfs.zName = "refusing";
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = open;
        sqlite3_vfs_register(&m_vfs, 1);
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
    }
    ~RefusingVfs() {
        sqlite3_vfs_register(s_base, 1);
        sqlite3_vfs_unregister(&m_vfs);
        setFileSizeLimit(RLIM_INFINITY);
    }
    RefusingVfs(const RefusingVfs&) = delete;
    RefusingVfs& operator=(const RefusingVfs&) = delete;

private:
    static void setFileSizeLimit(rlim_t bytes) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = qMin(bytes, limit.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        if (name && (flags & SQLITE_OPEN_MAIN_DB) &&
            QFileInfo(QString::fromUtf8(name)).canonicalFilePath() == s_refused) {
            if (s_refusing) {
                s_refusing = false;
                if (s_fullDisk)
                    setFileSizeLimit(0);
                return SQLITE_CANTOPEN;
            }
            setFileSizeLimit(RLIM_INFINITY);
        }
        return s_base->xOpen(s_base, name, file, flags, outFlags);
    }

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs* s_base = nullptr;
    static inline QString s_refused;
    static inline bool s_fullDisk = false;
    static inline bool s_refusing = true;
};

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
    void failedRestoreKeepsTheFileInPlaceLockedAndOpen_data();
    void failedRestoreKeepsTheFileInPlaceLockedAndOpen();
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
    QVERIFY(!db::DatabaseLock::acquire(m_database->path()));
    // A crash frees it: the kernel drops the lock with the process.
    ::kill(pid_t(holder->processId()), SIGKILL);
    QVERIFY(holder->waitForFinished());
    QVERIFY(db::DatabaseLock::acquire(m_database->path()));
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
    QVERIFY(db::DatabaseLock::acquire(m_database->path()));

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
    QVERIFY(db::DatabaseLock::acquire(second));
}

// A restore puts another file in the database's place: the lock goes with it, and lets the replaced
// file go. A refused restore leaves both as they were.
void TestDatabaseLock::lockHoldsAcrossARestore_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("restored") << false;
    QTest::newRow("refused") << true;
}

void TestDatabaseLock::lockHoldsAcrossARestore() {
    QFETCH(bool, refused);
    QVERIFY(db::DatabaseLock::acquire(m_database->path()));
    // The file in use before the restore, under a name of its own.
    const QString replaced = m_database->folder() + "/replaced.mdb";
    QCOMPARE(
        ::link(QFile::encodeName(m_database->path()).constData(), QFile::encodeName(replaced).constData()),
        0);
    const QString backup = m_database->folder() + "/backup.mdb";
    db::Database::snapshotTo(backup);
    const auto check = [&](sqlite3*) {
        if (refused)
            throw db::NotStockroomFile(QStringLiteral("不能恢复"));
    };
    try {
        db::restoreDatabase(backup, m_database->folder() + "/kept.mdb", check);
        QVERIFY(!refused);
    } catch (const db::NotStockroomFile&) {
        QVERIFY(refused);
    }
    QCOMPARE(answer(start("--try")), QStringLiteral("busy"));
    QCOMPARE(answer(start("--try", replaced)), refused ? QStringLiteral("busy") : QStringLiteral("held"));
    QVERIFY(db::Database::isOpen());
}

// The restored file cannot be opened once in place: the one it replaced goes back, or, when that fails
// too (the disk full), the restored file stays. Either way the file in place is locked and opened again,
// and nothing is left beside it but the kept copy.
void TestDatabaseLock::failedRestoreKeepsTheFileInPlaceLockedAndOpen_data() {
    QTest::addColumn<bool>("putBackFails");
    QTest::newRow("put back") << false;
    QTest::newRow("put back on a full disk") << true;
}

void TestDatabaseLock::failedRestoreKeepsTheFileInPlaceLockedAndOpen() {
    QFETCH(bool, putBackFails);
    QVERIFY(db::DatabaseLock::acquire(m_database->path()));
    const QString backup = m_database->folder() + "/backup.mdb";
    db::Database::snapshotTo(backup);
    db::exec(QStringLiteral("INSERT INTO sys_jldw (jldw) VALUES ('桶')")); // what only the database holds
    const QString kept = m_database->folder() + "/kept.mdb";
    {
        const RefusingVfs vfs(m_database->path(), putBackFails);
        try {
            db::restoreDatabase(backup, kept);
            QFAIL("restored");
        } catch (const db::DbError& error) {
            QCOMPARE(error.description().contains(QStringLiteral("恢复前的数据库没能放回原处")),
                     putBackFails);
            QCOMPARE(error.description().contains(QDir::toNativeSeparators(kept)), putBackFails);
        }
    }
    QVERIFY(db::Database::isOpen());
    QCOMPARE(
        db::query(QStringLiteral("SELECT count(*) AS n FROM sys_jldw WHERE jldw = '桶'")).value("n").toInt(),
        putBackFails ? 0 : 1);
    QCOMPARE(answer(start("--try")), QStringLiteral("busy"));
    QCOMPARE(QDir(m_database->folder()).entryList(QDir::Files),
             (QStringList{"backup.mdb", "data_link.mdb", "kept.mdb"}));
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

void TestDatabaseLock::programThatCanOnlyReadTheFile() {
    if (::geteuid() == 0)
        QSKIP("the file's mode does not keep root from writing it");
    QFETCH(bool, firstWrites);
    QFETCH(bool, secondWrites);
    QFETCH(bool, secondStarts);
    const QString path = m_database->path();
    const auto mode = [](bool writes) {
        return writes ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : QFileDevice::ReadOwner;
    };
    QVERIFY(QFile::setPermissions(path, mode(firstWrites)));
    QCOMPARE(answer(start("--hold")), QStringLiteral("held"));
    QVERIFY(QFile::setPermissions(path, mode(secondWrites)));
    QCOMPARE(db::DatabaseLock::acquire(path), secondStarts);
}

void TestDatabaseLock::fileThatCannotBeOpenedIsSaidInChinese_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said");
    QTest::newRow("missing") << "missing"
                             << "文件不存在";
    QTest::newRow("a folder of that name") << "folder"
                                           << "文件不存在";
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
        if (::geteuid() == 0)
            QSKIP("the file's mode does not keep root from reading it");
        TestDatabase::createAt(path);
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    try {
        db::DatabaseLock lock(path);
        QFAIL("locked");
    } catch (const db::DbError& error) {
        QVERIFY2(error.description().startsWith(said), qPrintable(error.description()));
    }
    QVERIFY(!QFile::exists(path + "-lock"));
}

int main(int argc, char* argv[]) {
    if (argc == 3 && (qstrcmp(argv[1], "--hold") == 0 || qstrcmp(argv[1], "--try") == 0))
        return lockingProgram(argv[1], argv[2]);
    QCoreApplication application(argc, argv);
    TestDatabaseLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_databaselock.moc"
