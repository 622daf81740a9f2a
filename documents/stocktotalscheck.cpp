#include "documents/stocktotalscheck.h"

#include "app/db/file/fileerrors.h"
#include "app/db/statements/entryjournal.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "documents/documentkind.h"
#include "documents/heldlines.h"
#include "documents/openentries.h"
#include "posting/stockkey.h"
#include "posting/stockposting.h"

#include <QHash>
#include <cmath>
#include <optional>

// Lines and totals are read cell by cell in place: a stock room of some years has a hundred thousand
// lines, and a copy of every cell would cost more than the comparison.
namespace documents {
namespace {

// Quantities in millionths of a unit, the precision posting keeps, so that sums are exact.
using Millionths = qint64;

double millionthsPerUnit() {
    return std::pow(10.0, posting::quantityDecimals);
}

QString className(posting::StockClassCode code) {
    switch (code) {
    case posting::StockClassCode::Finished:
        return QStringLiteral("成品");
    case posting::StockClassCode::SemiFinished:
        return QStringLiteral("半成品");
    case posting::StockClassCode::RawMaterial:
        return QStringLiteral("原材料");
    case posting::StockClassCode::Defective:
        break;
    }
    return QStringLiteral("残次品");
}

// A cell's quantity as posting reads it (db::vbVal).
double boundQuantity(const db::Row& row, int column) {
    switch (row.kind(column)) {
    case db::Row::Kind::Null:
        return 0.0;
    case db::Row::Kind::Integer:
    case db::Row::Kind::Real:
        return row.real(column);
    case db::Row::Kind::Text: {
        const QByteArrayView text = row.utf8(column);
        return db::vbValUtf8(text.data(), text.size());
    }
    case db::Row::Kind::Blob:
        break;
    }
    const QByteArray text = QString::fromUtf8(row.utf8(column)).toUtf8();
    return db::vbValUtf8(text.constData(), text.size());
}

// The open entry on each number of a kind that the next start finishes: it posts the number's lines as
// undoPostsLines says (an edited document that a header holds), or nothing (a new one: its finish
// deletes the lines no header holds, which count for nothing here).
using StartPostingsByNumber = QHash<QByteArray, db::Open>;

// The open entries as the start finishes them, by kind and folded number (the empty one too: an older
// version's document under the empty number holds the lines under it). An entry of a window that is no
// document window moves no stock. Of the entries on one number of a kind (under the window's name in
// other cases) the start finishes the first, which ends the others.
QHash<const DocumentKind*, StartPostingsByNumber> startPostings(db::Connection file) {
    QHash<const DocumentKind*, StartPostingsByNumber> postings;
    for (const db::OpenEntry& entry : db::openEntries(file)) {
        const DocumentKind* kind = documentKind(entry.window);
        if (!kind)
            continue;
        StartPostingsByNumber& numbers = postings[kind];
        const QByteArray key =
            db::nocaseFolded(db::withoutNul(entry.number).toUtf8()); // as the start binds it
        if (numbers.contains(key))
            continue;
        numbers.insert(key, entry.open);
    }
    return postings;
}

// What names an item in a refusal: its code, name and warehouse as a row spells them.
struct ItemNames {
    QString code;
    QString name;
    QString warehouse;
};

// One stock key of a class: what its documents make of it, and whether a total row met it.
struct Item {
    ItemNames names;
    Millionths expected = 0;
    bool beyondLimit = false; // a quantity posting refuses, or a sum past what a total can be
    bool met = false;
};

// The items of one stock class, in the order they were met, found by their stock key. A row read here
// begins with the class's key columns.
class ClassItems {
public:
    explicit ClassItems(const posting::StockClass& stock)
        : m_keyLength(int(stock.keyColumns.size())), m_code(int(stock.keyColumns.indexOf(u"cpbh"))),
          m_name(int(stock.keyColumns.indexOf(u"cpmc"))),
          m_warehouse(int(stock.keyColumns.indexOf(u"ckmc"))) {}

    int keyLength() const { return m_keyLength; }

    ItemNames names(const db::Row& row) const {
        return {QString::fromUtf8(posting::boundText(row, m_code)),
                QString::fromUtf8(posting::boundText(row, m_name)),
                QString::fromUtf8(posting::boundText(row, m_warehouse))};
    }

    // The item of a key, made when it is new and named after the row.
    Item& item(const QByteArray& key, const db::Row& row) {
        const auto found = m_index.constFind(key);
        if (found != m_index.cend())
            return m_items[*found];
        m_index.insert(key, m_items.size());
        m_items.append({names(row)});
        return m_items.last();
    }

    const QList<Item>& items() const { return m_items; }

private:
    int m_keyLength;
    int m_code;
    int m_name;
    int m_warehouse;
    QHash<QByteArray, qsizetype> m_index;
    QList<Item> m_items;
};

// Adds times quantity to sum; false when the sum would pass what millionths hold.
bool addTo(Millionths& sum, int times, Millionths quantity) {
    Millionths product = 0;
    return !__builtin_mul_overflow(Millionths(times), quantity, &product) &&
           !__builtin_add_overflow(sum, product, &sum);
}

// Adds the lines of a kind to its class's items, each as often as it is in the totals after the next
// start: once when a header holds it, less once when the start posts it.
void addLines(db::Connection file, const DocumentKind& kind, const StartPostingsByNumber& postings,
              ClassItems& items) {
    const posting::StockClass& stock = posting::stockClass(kind.stockClass);
    db::Statement lines(file, QStringLiteral("SELECT %1, sl, %2, %3 FROM %4")
                                  .arg(stock.keyColumns.join(u", "), kind.numberColumn(), heldByAHeader(kind),
                                       kind.linesTable));
    const int sign = kind.isReceipt() ? 1 : -1;
    const int quantity = items.keyLength();
    lines.forEachRow({}, [&](const db::Row& line) {
        const bool held = line.integer(quantity + 2) == 1;
        int times = held ? 1 : 0;
        if (const auto number = postings.isEmpty() ? std::nullopt : posting::metText(line, quantity + 1)) {
            // A header holds the line's number exactly when it holds the entry's: both compare without case.
            if (undoPostsLines(postings.value(db::nocaseFolded(*number), db::Open::None), held))
                --times;
        }
        if (times == 0)
            return;
        Item& item = items.item(posting::lineKey(line, quantity), line);
        const double typed = boundQuantity(line, quantity);
        if (!posting::withinQuantityLimit(typed) ||
            !addTo(item.expected, times, Millionths(std::round(sign * typed * millionthsPerUnit()))))
            item.beyondLimit = true;
    });
}

[[noreturn]] void refuse(posting::StockClassCode code, const ItemNames& names, double total,
                         const Item& item) {
    const QString expected = item.beyondLimit ? QStringLiteral("超出库存能记的范围")
                                              : db::vbText(double(item.expected) / millionthsPerUnit());
    throw db::NotStockroomFile(
        QStringLiteral("所选数据库的库存与单据不符：%1“%2”（编号 %3，仓库 %4）库存为 %5，"
                       "按单据应为 %6，不能恢复。")
            .arg(className(code), names.name, names.code, names.warehouse, db::vbText(total), expected));
}

void checkClass(db::Connection file, posting::StockClassCode code,
                const QHash<const DocumentKind*, StartPostingsByNumber>& postings) {
    const posting::StockClass& stock = posting::stockClass(code);
    ClassItems items(stock);
    for (const DocumentKind& kind : documentKinds())
        if (kind.stockClass == code)
            addLines(file, kind, postings.value(&kind), items);
    // Posting adds to a total as SQL reads it: a Null, or a text without a number, is zero.
    db::Statement totals(file, QStringLiteral("SELECT %1, ifnull(sl, 0) + 0 FROM %2 ORDER BY id")
                                   .arg(stock.keyColumns.join(u", "), stock.totalsTable));
    totals.forEachRow({}, [&](const db::Row& row) {
        Item& item = items.item(posting::totalKey(row, items.keyLength()), row);
        // Posting changes every row of a key: a second one would count each document twice.
        if (item.met) {
            const ItemNames names = items.names(row);
            throw db::NotStockroomFile(
                QStringLiteral("所选数据库的库存中%1“%2”（编号 %3，仓库 %4）有不止一行库存，不能恢复。")
                    .arg(className(code), names.name, names.code, names.warehouse));
        }
        item.met = true;
        const double total = row.real(items.keyLength());
        if (item.beyondLimit || !posting::withinQuantityLimit(total) ||
            std::llround(total * millionthsPerUnit()) != item.expected)
            refuse(code, items.names(row), total, item);
    });
    for (const Item& item : items.items())
        if (!item.met && (item.beyondLimit || item.expected != 0))
            refuse(code, item.names, 0, item);
}

} // namespace

void checkStockTotals(db::Connection file) {
    const auto postings = startPostings(file);
    for (const auto code : {posting::StockClassCode::Finished, posting::StockClassCode::SemiFinished,
                            posting::StockClassCode::RawMaterial, posting::StockClassCode::Defective})
        checkClass(file, code, postings);
}

} // namespace documents
