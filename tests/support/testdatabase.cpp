/*
 * Makes databases from the schema built in as STOCKROOM_SCHEMA and opens them as db::Database's
 * one connection, closing it in the destructor. The free functions read through that connection,
 * so they need an open database.
 */
#include "tests/support/testdatabase.h"

#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/statements/sql.h"
#include "tools/schemaloader.h"

#include <stdexcept>

void TestDatabase::createAt(const QString& target) {
    QString error;
    // Creation reports errors as a string; throwing it makes a test fail at the fixture instead of
    // later on a missing table.
    if (!tools::createDatabase(QStringLiteral(STOCKROOM_SCHEMA), target, &error))
        throw std::runtime_error(error.toStdString());
}

TestDatabase::TestDatabase()
    : m_dir(std::in_place), m_path(m_dir->filePath(QStringLiteral("data_link.mdb"))) {
    createAt(m_path);
    db::Database::open(m_path);
}

TestDatabase::TestDatabase(const QString& existing) : m_path(existing) {
    db::Database::open(m_path);
}

TestDatabase::~TestDatabase() {
    db::Database::close();
}

QStringList queryRows(const QString& sql) {
    const db::RecordSet result = db::query(sql);
    QStringList rows;
    for (int i = 0; i < result.recordCount(); ++i) {
        QStringList values;
        for (const QVariant& value : result.row(i))
            values << (value.isNull() ? QStringLiteral("NULL") : value.toString());
        rows << values.join(u'|');
    }
    return rows;
}

QStringList everythingStored() {
    QStringList rows;
    for (const QString& table : db::columnValues(
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
        for (const QString& row : queryRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
            rows << table + QStringLiteral(": ") + row;
    return rows;
}

QString databaseFault(const QString& words) {
    return QStringLiteral("数据库出错，这次操作没有完成，请把括号中的说明告诉管理员。（%1）").arg(words);
}

QDateTime restoreMoment() {
    // This moment equals ScriptedPrompter's default clock, and keptCopy's name is built from it.
    return QDateTime(QDate(2004, 4, 19), QTime(14, 5, 9));
}

bool lockAsTheStartDoes(const QString& path) {
    // The judged file is locked for use only once the first lock has been taken.
    return db::DatabaseLock::takeForJudging(db::resolveDatabaseNames(path)) &&
           db::DatabaseLock::takeJudgedForUse();
}
