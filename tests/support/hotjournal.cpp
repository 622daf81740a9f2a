#include "tests/support/hotjournal.h"

#include <QFile>
#include <QtDebug>
#include <sqlite3.h>

namespace {

bool run(sqlite3* writer, const QByteArray& sql) {
    if (sqlite3_exec(writer, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    qWarning("%s", sqlite3_errmsg(writer));
    return false;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool copied(const QString& from, const QString& to) {
    QFile file(to);
    const QByteArray bytes = contents(from);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    qWarning() << "cannot write" << to;
    return false;
}

} // namespace

bool copyWithHotJournal(sqlite3* writer, const QString& written, const QString& path,
                        const QByteArray& spill) {
    const QByteArray committed = contents(written);
    if (!run(writer, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 5; BEGIN; " + spill))
        return false;
    const bool left = QFile::exists(written + "-journal") && copied(written, path) &&
                      copied(written + "-journal", path + "-journal");
    const bool torn = contents(path) != committed;
    if (!run(writer, "ROLLBACK") || !left)
        return false;
    if (!torn)
        qWarning("the transaction did not spill into the file");
    return torn;
}
