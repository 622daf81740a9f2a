#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// A fresh database made from the schema in a temporary folder, opened as the process's connection for
// the fixture's lifetime.
class TestDatabase {
public:
    TestDatabase();
    // Opens a database made before, by another process of the test; it makes no folder, so a process killed
    // with it open leaves nothing behind.
    explicit TestDatabase(const QString& existing);
    ~TestDatabase();

    QString path() const { return m_path; }
    QString folder() const { return QFileInfo(m_path).absolutePath(); }
    // Makes a further database file from the schema at target (for copies and restores).
    static void createAt(const QString& target);

private:
    std::optional<QTemporaryDir> m_dir; // a fresh database's, gone with it; none for an existing one
    QString m_path;
};

// Takes the program's lock on the database file at path as the start takes it (for judging, then the judged
// file for use); false when another program holds it.
bool lockAsTheStartDoes(const QString& path);

// The rows of a query, each as its values joined by "|", a Null written NULL: a table's content to
// compare at a glance.
QStringList queryRows(const QString& sql);
// Every row of every table, each prefixed with its table's name: what an action that wrote would change.
QStringList everythingStored();

// What a clerk is told of a failed statement the program has no words of its own for: the database's
// words (in tests, a trigger's RAISE) stand in brackets.
QString databaseFault(const QString& words);

// The moment the tests' restores begin at, and the name their kept copy of the database then takes.
QDateTime restoreMoment();
inline constexpr char keptCopy[] = "data_link_恢复前_20040419_140509.mdb";
