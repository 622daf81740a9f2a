/*
 * Prepares folders as stray files and a killed restore would leave them. placeRestoreLeftovers
 * writes small files that begin with SQLite's header text under restore-like names, plus links and
 * a folder. leaveKilledRestore prepares a WAL-mode source, then runs this same executable with
 * --killed-restore. In that child, killedRestore opens the database and restores with a callback
 * that sends SIGKILL. The parent compares folderEntries from before and after, and returns only
 * the names that are new.
 */
#include "tests/support/restoreleftovers.h"

#include "app/db/copies/restore.h"
#include "app/db/file/database.h"
#include "tests/support/testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

QStringList placeRestoreLeftovers(const QString& folder) {
    const QDir dir(folder);
    const QStringList files{QStringLiteral("data_link.mdb.backup"),
                            QStringLiteral("data_link.mdb.恢复中.usr123"),
                            QStringLiteral("data_link.mdb.恢复中.usr123-journal"),
                            QStringLiteral("data_link.mdb.恢复中.usr123-wal"),
                            QStringLiteral("data_link.mdb.恢复中.Ab12Cd.Ef34Gh"),
                            QStringLiteral("data_link.mdb.恢复中.Ab12Cd.mdb"),
                            QStringLiteral("data_link.mdb.恢复中.Ab12C"),
                            QStringLiteral("other.mdb.恢复中.Ab12Cd")};
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("SQLite format 3").append('\0').repeated(100));
    }
    // A clerk's notes under a record's name: no record of the program's.
    const QString notesName = QStringLiteral("data_link.mdb.恢复中.usr123.记录");
    QFile notes(dir.filePath(notesName));
    if (notes.open(QIODevice::WriteOnly))
        notes.write("data_link.mdb.backup\n");
    const QString hardLink = QStringLiteral("data_link.mdb.恢复中.Hard01");
    const QString link = QStringLiteral("data_link.mdb.恢复中.Link01");
    const QString folderOfTheName = QStringLiteral("data_link.mdb.恢复中.Fold01");
    ::link(QFile::encodeName(dir.filePath(files.first())).constData(),
           QFile::encodeName(dir.filePath(hardLink)).constData());
    QFile::link(dir.filePath(files.first()), dir.filePath(link));
    dir.mkdir(folderOfTheName);
    return files + QStringList{notesName, hardLink, link, folderOfTheName};
}

QStringList leaveKilledRestore(const QString& database) {
    QTemporaryDir chosenFolder;
    const QString chosen = chosenFolder.filePath(QStringLiteral("chosen.mdb"));
    TestDatabase::createAt(chosen);
    sqlite3* writer = nullptr;
    sqlite3_open(QFile::encodeName(chosen).constData(), &writer);
    // WAL mode with no checkpoint on close leaves the inserted row only in chosen's -wal file, so
    // the restore has to carry the log along.
    sqlite3_exec(writer, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(writer, "INSERT INTO sys_jldw (jldw) VALUES ('桶')", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    const QString folder = QFileInfo(database).absolutePath();
    const QStringList before = folderEntries(folder);
    // QProcess::execute waits for the child to end; the SIGKILL ends only that child.
    QProcess::execute(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--killed-restore"), database, chosen});
    QStringList left = folderEntries(folder);
    // removeOne drops one occurrence per earlier name, leaving only what the killed restore added.
    for (const QString& name : before)
        left.removeOne(name);
    return left;
}

bool killedRestoreRequested(int argc, char* argv[]) {
    return argc == 4 && qstrcmp(argv[1], "--killed-restore") == 0;
}

void killedRestore(int argc, char* argv[]) {
    // The child process needs its own QCoreApplication before the database code runs.
    QCoreApplication application(argc, argv);
    const QString database = QString::fromLocal8Bit(argv[2]);
    // The callback's SIGKILL cannot be caught, so no destructor runs and the files stay as the
    // restore had them. _exit(1) is reached only when open or restore throws, or returns without
    // calling the callback.
    try {
        db::Database::open(database);
        db::restoreDatabase(QString::fromLocal8Bit(argv[3]), restoreMoment(),
                            [](db::Connection) { ::raise(SIGKILL); });
    } catch (...) {
    }
    ::_exit(1);
}

QStringList folderEntries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
