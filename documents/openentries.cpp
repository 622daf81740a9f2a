#include "documents/openentries.h"

#include "app/db/statements/dberror.h"
#include "app/db/statements/recordset.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "documents/documentkind.h"
#include "documents/documentnumbering.h"
#include "documents/heldlines.h"
#include "posting/stockposting.h"

#include <optional>

namespace documents {
namespace {

// Deletes the lines under number that no header holds: the lines of a new document never confirmed.
int dropUnheldLines(const DocumentKind& kind, const QString& number) {
    return db::dropUnheldLines(kind.linesTable, kind.headerTable, kind.numberColumn(), number);
}

// What undoing an entry did with the lines under its number.
struct Undone {
    enum class Lines { Deleted, Posted, LeftOut } what; // LeftOut: an edit on a number no header holds
    int lines = 0;
};

// Undoes what an entry on number wrote, as 取消 does: a new document's lines that no header holds
// are deleted, an edited document's stored lines are posted again, those that no header holds left out.
Undone undoEntry(const DocumentKind& kind, const QString& number, Open open) {
    if (open == Open::New)
        return {Undone::Lines::Deleted, dropUnheldLines(kind, number)};
    if (undoPostsLines(open, numberExists(kind, number)))
        return {Undone::Lines::Posted, moveStock(kind, StockMove::Post, number)};
    return {Undone::Lines::LeftOut, linesHeldUnder(kind, number).recordCount()};
}

// Finishes an entry left open on number, if there is one: it is cancelled.
void finishLeftEntry(const DocumentKind& kind, const QString& number) {
    if (const Open left = db::journalEntry(kind.windowName, number); left != Open::None)
        cancelEntry(kind, number, left);
}

// Takes a stored document out of the stock totals unless an edit left open on it has it out already;
// an entry of a new document left on its number ends first. Returns whether it took it out.
bool takeOut(const DocumentKind& kind, const QString& number) {
    const Open left = db::journalEntry(kind.windowName, number);
    if (left == Open::Edited)
        return false;
    if (left == Open::New)
        cancelEntry(kind, number, left);
    moveStock(kind, StockMove::Unpost, number);
    return true;
}

// What the next start does with an edit it could not finish although nothing is wrong with the document
// (the file could not be written): the file is read once more to tell which it is.
QString whatTheNextStartDoes(const DocumentKind& kind, const QString& number) {
    std::optional<bool> held;
    try {
        held = numberExists(kind, number);
    } catch (const db::DbError&) { // not even read: the next start will tell
    }
    if (!held)
        return QStringLiteral("这张单据暂不计入库存，下次启动时再按“取消”处理。");
    if (*held)
        return QStringLiteral("这张单据暂不计入库存，下次启动时会把它重新计入库存。");
    return QStringLiteral("编辑中的单据已不存在，留下的明细不属于任何单据，不计入库存；"
                          "这条没有完成的记录留待下次启动时结束。");
}

} // namespace

int moveStock(const DocumentKind& kind, StockMove move, const QString& number) {
    const db::RecordSet lines = linesHeldUnder(kind, number);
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
    db::recordEntry(kind.windowName, number, Open::New);
}

void openEditEntry(const DocumentKind& kind, const QString& number) {
    if (takeOut(kind, number))
        db::recordEntry(kind.windowName, number, Open::Edited);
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
    db::renumberEntry(kind.windowName, from, to);
}

bool undoPostsLines(Open open, bool headerHoldsNumber) {
    return open == Open::Edited && headerHoldsNumber;
}

void cancelEntry(const DocumentKind& kind, const QString& number, Open open) {
    undoEntry(kind, number, open);
    db::endEntry(kind.windowName, number);
}

void dropLinesOfDeletedHeaders(const DocumentKind& kind, const QString& condition,
                               const QVariantList& values) {
    // Unqualified columns of the condition name the innermost table: the deleted headers outside, the
    // others inside. A number compares as its column does, so one number stands for all its spellings.
    const db::RecordSet numbers = db::query(
        QStringLiteral("SELECT DISTINCT %1 AS number FROM %2 AS deleted WHERE (%3) AND %1 IS NOT NULL AND "
                       "NOT EXISTS (SELECT 1 FROM %2 AS kept WHERE kept.%1 = deleted.%1 AND NOT (%3))")
            .arg(kind.numberColumn(), kind.headerTable, condition),
        values + values);
    for (int row = 0; row < numbers.recordCount(); ++row) {
        const auto held = holdingNumber(numbers.row(row).at(0));
        if (!held)
            continue;
        const QString& number = *held;
        if (!takeOut(kind, number))
            db::endEntry(kind.windowName, number);
        db::exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(kind.linesTable, heldUnder(kind)), {number});
    }
}

db::EntryFinisher documentEntryFinisher() {
    return {
        [](const QString& window) { return documentKind(window) != nullptr; },
        [](const db::OpenEntry& entry) {
            const DocumentKind& kind = *documentKind(entry.window);
            const Undone undone = undoEntry(kind, entry.number, entry.open);
            if (undone.lines == 0) // nothing was stored or taken out: nothing to put right
                return QString();
            QString done;
            switch (undone.what) {
            case Undone::Lines::Deleted:
                done = QStringLiteral("新增的单据没有确认，已删除录入的 %1 条明细");
                break;
            case Undone::Lines::Posted:
                done = QStringLiteral("编辑没有完成，已将其 %1 条明细重新计入库存");
                break;
            case Undone::Lines::LeftOut:
                done = QStringLiteral("编辑中的单据已不存在，留下的 %1 条明细不属于任何单据，没有计入库存");
                break;
            }
            return QStringLiteral("%1 %2：%3")
                .arg(kind.caption, db::withoutNul(entry.number), done.arg(undone.lines));
        },
        [](const db::OpenEntry& entry, const QString& reason, bool ownData) {
            const DocumentKind& kind = *documentKind(entry.window);
            QString then;
            if (entry.open == Open::New)
                then = QStringLiteral("新增的单据没有确认，录入的明细留待下次启动时删除。");
            else if (ownData) // only a clerk's correction lets it be posted
                then = QStringLiteral("这张单据暂不计入库存：请在“%1”窗口中编辑它，改正后确认，或者删除它。")
                           .arg(kind.caption);
            else
                then = whatTheNextStartDoes(kind, entry.number);
            return QStringLiteral("%1 %2：%3%4")
                .arg(kind.caption, db::withoutNul(entry.number), reason, then);
        },
    };
}

} // namespace documents
