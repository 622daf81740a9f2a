#include "app/db/statements/entryjournal.h"

#include "app/db/file/database.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/heldrows.h"
#include "app/db/statements/recordset.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/tablenames.h"
#include "app/db/statements/transaction.h"
#include "app/db/statements/vbtext.h"

#include <QStringList>

namespace db {
namespace {

// How the journal writes an open entry.
QString entryText(Open open) {
    return open == Open::New ? QStringLiteral("new") : QStringLiteral("edited");
}

Open openOf(const QVariant& text) {
    return text.toString() == entryText(Open::New) ? Open::New : Open::Edited;
}

// A failure's description as a sentence, so that what follows it reads on.
QString sentence(const QString& description) {
    return description.endsWith(u'。') ? description : description + u'。';
}

QString withHeading(const QString& heading, const QStringList& lines) {
    return lines.isEmpty() ? QString() : heading + u'\n' + lines.join(u'\n');
}

} // namespace

Open journalEntry(const QString& window, const QString& number) {
    const RecordSet row = query(
        QStringLiteral("SELECT entry FROM %1 WHERE window_name = ? COLLATE NOCASE AND number = ? ORDER BY id")
            .arg(tables::openEntries),
        {window, number});
    return row.recordCount() > 0 ? openOf(row.value(QStringLiteral("entry"))) : Open::None;
}

void recordEntry(const QString& window, const QString& number, Open open) {
    exec(QStringLiteral("INSERT INTO %1 (window_name, number, entry) VALUES (?, ?, ?)")
             .arg(tables::openEntries),
         {window, number, entryText(open)});
}

void renumberEntry(const QString& window, const QString& from, const QString& to) {
    exec(QStringLiteral("UPDATE %1 SET number = ? WHERE window_name = ? COLLATE NOCASE AND number = ? AND "
                        "entry = ?")
             .arg(tables::openEntries),
         {to, window, from, entryText(Open::New)});
}

void endEntry(const QString& window, const QString& number) {
    exec(QStringLiteral("DELETE FROM %1 WHERE window_name = ? COLLATE NOCASE AND number = ?")
             .arg(tables::openEntries),
         {window, number});
}

int dropUnheldLines(const QString& linesTable, const QString& headerTable, const QString& column,
                    const QString& number) {
    return exec(QStringLiteral("DELETE FROM %1 WHERE %2 AND NOT EXISTS (SELECT 1 FROM %3 WHERE %2)")
                    .arg(linesTable, heldUnder(column), headerTable),
                {number, number});
}

QList<OpenEntry> openEntries(Connection connection) {
    QList<OpenEntry> entries;
    if (query(connection,
              QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = ?"),
              {tables::openEntries})
            .isEmpty())
        return entries;
    const RecordSet rows = query(
        connection,
        QStringLiteral("SELECT window_name, number, entry, id FROM %1 ORDER BY id").arg(tables::openEntries));
    for (int row = 0; row < rows.recordCount(); ++row) {
        const QVariantList& values = rows.row(row);
        entries.append({values.at(0).toString(), values.at(1).toString(), openOf(values.at(2)),
                        values.at(3).toLongLong()});
    }
    return entries;
}

FinishedEntries finishOpenEntries(const QList<EntryFinisher>& finishers, Finishing finishing) {
    QStringList putRight;
    QStringList leftOpen;
    for (const OpenEntry& entry : openEntries(Database::connection())) {
        const EntryFinisher* finisher = nullptr;
        for (const EntryFinisher& candidate : finishers) {
            if (candidate.owns(entry.window)) {
                finisher = &candidate;
                break;
            }
        }
        try {
            Transaction transaction;
            // Finishing an entry ends every row on its record, one in another case of the window's name
            // (a restored file) too: such a row is finished already. The row itself goes by its id, as a
            // file this program did not write may hold a name or number that compares equal to no text.
            if (query(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(tables::openEntries), {entry.id})
                    .isEmpty())
                continue;
            const QString done = finisher ? finisher->finish(entry) : QString();
            exec(QStringLiteral(
                     "DELETE FROM %1 WHERE id = ? OR (window_name = ? COLLATE NOCASE AND number = ?)")
                     .arg(tables::openEntries),
                 {entry.id, entry.window, entry.number});
            transaction.commit();
            // Said only once it took effect: an entry the file would not let end is said below, once.
            if (!done.isEmpty())
                putRight << done;
        } catch (const DbError& error) {
            // Left as it was: the entry stays recorded, and the next start tries it again.
            const QString reason = sentence(error.description());
            leftOpen << (finisher
                             ? finisher->unfinished(entry, reason, dynamic_cast<const DataError*>(&error))
                             : QStringLiteral("%1 %2：%3")
                                   .arg(withoutNul(entry.window), withoutNul(entry.number), reason));
        }
    }
    const QString finished = finishing == Finishing::AtStart
                                 ? QStringLiteral("上次运行留下了没有完成的录入（程序没有正常退出，"
                                                  "或退出时无法写入数据库），以下已按“取消”恢复：")
                                 : QStringLiteral("恢复的数据库中留有没有完成的录入，以下已按“取消”处理：");
    return {withHeading(finished, putRight),
            withHeading(QStringLiteral("以下没有完成的录入无法按“取消”恢复，仍记为没有完成，系统每次启动时"
                                       "都会再试："),
                        leftOpen)};
}

} // namespace db
