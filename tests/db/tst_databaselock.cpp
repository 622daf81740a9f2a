#include "app/db/database.h"
#include "app/db/databasefile.h"
#include "app/db/databaselock.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <cstdio>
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
    void secondProgramIsRefused();
    void lockHoldsAcrossARestore();
    void lockFileIsNoBackupTarget();

private:
    QProcess* start(const char* mode) {
        auto* program = new QProcess;
        m_programs << program;
        program->start(QCoreApplication::applicationFilePath(), {QLatin1String(mode), m_database->path()});
        return program;
    }
    static QString answer(QProcess* program) {
        if (!program->waitForReadyRead(10000))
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

void TestDatabaseLock::secondProgramIsRefused() {
    QVERIFY(db::DatabaseLock::acquire(m_database->path()));
    QCOMPARE(answer(start("--try")), QStringLiteral("busy"));
    // Another spelling of the same file meets the same lock.
    const QString link = m_database->folder() + "/link.mdb";
    QVERIFY(QFile::link(m_database->path(), link));
    QVERIFY(db::DatabaseLock::acquire(link));
    auto* program = new QProcess;
    m_programs << program;
    program->start(QCoreApplication::applicationFilePath(), {"--try", m_database->folder() + "/./link.mdb"});
    QCOMPARE(answer(program), QStringLiteral("busy"));
}

// A restore puts another file in the database's place; the lock stays with the program.
void TestDatabaseLock::lockHoldsAcrossARestore() {
    QVERIFY(db::DatabaseLock::acquire(m_database->path()));
    const QString backup = m_database->folder() + "/backup.mdb";
    db::Database::snapshotTo(backup);
    db::restoreDatabase(backup, m_database->folder() + "/kept.mdb");
    QCOMPARE(answer(start("--try")), QStringLiteral("busy"));
}

void TestDatabaseLock::lockFileIsNoBackupTarget() {
    QVERIFY(db::DatabaseLock::acquire(m_database->path()));
    QVERIFY(db::isDatabaseFile(db::DatabaseLock::lockPath(m_database->path())));
}

int main(int argc, char* argv[]) {
    if (argc == 3 && (qstrcmp(argv[1], "--hold") == 0 || qstrcmp(argv[1], "--try") == 0))
        return lockingProgram(argv[1], argv[2]);
    QCoreApplication application(argc, argv);
    TestDatabaseLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_databaselock.moc"
