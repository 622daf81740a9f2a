#include "documents/openentries.h"

#include "app/db/recordset.h"
#include "app/db/sql.h"
#include "app/db/tablenames.h"
#include "app/db/transaction.h"
#include "documents/documentkind.h"
#include "posting/stockposting.h"

#include <QStringList>

namespace documents {
namespace {

// How the journal writes an open entry.
QString entryText(Open open) {
    return open == Open::New ? QStringLiteral("new") : QStringLiteral("edited");
}

Open openOf(const QVariant& text) {
    return text.toString() == entryText(Open::New) ? Open::New : Open::Edited;
}

// Deletes the lines under number that no header holds: the lines of a new document never confirmed.
int dropUnheldLines(const DocumentKind& kind, const QString& number) {
    return db::exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND NOT EXISTS (SELECT 1 FROM %3 WHERE %2 = ?)")
            .arg(kind.linesTable, kind.numberColumn(), kind.headerTable),
        {number, number});
}

void insertEntry(const DocumentKind& kind, const QString& number, Open open) {
    db::exec(QStringLiteral("INSERT INTO %1 (window_name, number, entry) VALUES (?, ?, ?)")
                 .arg(db::tables::openEntries),
             {kind.windowName, number, entryText(open)});
}

} // namespace

int moveStock(const DocumentKind& kind, StockMove move, const QString& number) {
    if (number.isEmpty())
        return 0;
    const db::RecordSet lines = db::query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(kind.linesTable, kind.numberColumn()), {number});
    if (lines.recordCount() == 0)
        return 0;
    const posting::StockPosting posting(kind.stockClass, kind.direction);
    if (move == StockMove::Post)
        posting.post(lines);
    else
        posting.unpost(lines);
    return lines.recordCount();
}

void openNewEntry(const DocumentKind& kind, const QString& number) {
    finishLeftEntry(kind, number);
    dropUnheldLines(kind, number);
    insertEntry(kind, number, Open::New);
}

void openEditEntry(const DocumentKind& kind, const QString& number) {
    finishLeftEntry(kind, number);
    insertEntry(kind, number, Open::Edited);
}

void renumberNewEntry(const DocumentKind& kind, const QString& from, const QString& to) {
    // The same number in other case holds the document's own lines already.
    const bool sameNumber = db::query(QStringLiteral("SELECT ? = ? COLLATE NOCASE AS same"), {from, to})
                                .value(QStringLiteral("same"))
                                .toBool();
    if (!sameNumber) {
        finishLeftEntry(kind, to);
        dropUnheldLines(kind, to);
    }
    db::exec(QStringLiteral("UPDATE %1 SET number = ? WHERE window_name = ? AND number = ? AND entry = ?")
                 .arg(db::tables::openEntries),
             {to, kind.windowName, from, entryText(Open::New)});
}

void closeEntry(const DocumentKind& kind, const QString& number) {
    db::exec(
        QStringLiteral("DELETE FROM %1 WHERE window_name = ? AND number = ?").arg(db::tables::openEntries),
        {kind.windowName, number});
}

int finishEntry(const DocumentKind& kind, const QString& number, Open open) {
    int lines = 0;
    if (open == Open::New)
        lines = dropUnheldLines(kind, number);
    else if (open == Open::Edited)
        lines = moveStock(kind, StockMove::Post, number);
    closeEntry(kind, number);
    return lines;
}

void finishLeftEntry(const DocumentKind& kind, const QString& number) {
    const db::RecordSet left =
        db::query(QStringLiteral("SELECT entry FROM %1 WHERE window_name = ? AND number = ?")
                      .arg(db::tables::openEntries),
                  {kind.windowName, number});
    if (left.recordCount() > 0)
        finishEntry(kind, number, openOf(left.value(QStringLiteral("entry"))));
}

QString finishOpenEntries() {
    db::Transaction transaction;
    const db::RecordSet open =
        db::query(QStringLiteral("SELECT id, window_name, number, entry FROM %1 ORDER BY id")
                      .arg(db::tables::openEntries));
    QStringList done;
    for (int row = 0; row < open.recordCount(); ++row) {
        const QString number = open.valueAt(row, QStringLiteral("number")).toString();
        const DocumentKind* kind = documentKind(open.valueAt(row, QStringLiteral("window_name")).toString());
        if (!kind) { // no window of this program writes such a row: nothing of it is open
            db::exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(db::tables::openEntries),
                     {open.valueAt(row, QStringLiteral("id"))});
            continue;
        }
        const Open entry = openOf(open.valueAt(row, QStringLiteral("entry")));
        const int lines = finishEntry(*kind, number, entry);
        if (lines == 0) // nothing was stored or taken out: nothing to put right
            continue;
        done << QStringLiteral("%1 %2：%3")
                    .arg(kind->caption, number,
                         entry == Open::New
                             ? QStringLiteral("新增的单据没有确认，已删除录入的 %1 条明细").arg(lines)
                             : QStringLiteral("编辑没有完成，已将其 %1 条明细重新计入库存").arg(lines));
    }
    transaction.commit();
    if (done.isEmpty())
        return {};
    return QStringLiteral("系统上次没有正常退出，以下没有完成的单据已按“取消”恢复：\n") + done.join(u'\n');
}

} // namespace documents
