#include "documents/stocktotalscheck.h"

#include "app/db/entryjournal.h"
#include "app/db/notstockroomfile.h"
#include "app/db/sql.h"
#include "app/db/vbtext.h"
#include "documents/documentkind.h"
#include "documents/heldlines.h"
#include "documents/openentries.h"
#include "posting/stockposting.h"

#include <QHash>
#include <cmath>
#include <optional>
#include <sqlite3.h>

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

// UTF-8 text without a NUL as a NOCASE column compares it with a bound text: ASCII letters without
// regard to case, every other byte as it stands. (NOCASE stops at a NUL; no bound text holds one.)
QByteArray folded(QByteArray text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return text;
}

// A cell as text the way db::vbText makes it: a missing value is the empty text.
QByteArray cellText(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        return db::vbText(sqlite3_column_double(row, column)).toUtf8();
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(row, column)).toUtf8();
    }
    default:
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                          sqlite3_column_bytes(row, column));
    }
}

// A cell as the text posting binds for it (db::vbText, db::withoutNul).
QByteArray boundText(sqlite3_stmt* row, int column) {
    return db::withoutNul(cellText(row, column));
}

// A cell's quantity as posting reads it (db::vbVal).
double boundQuantity(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        return 0.0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_column_double(row, column);
    default: {
        const QByteArray text = cellText(row, column);
        return db::vbValUtf8(text.constData(), text.size());
    }
    }
}

// A text cell; Null, a number, a blob or a text holding a NUL in a text column matches no text that
// posting binds.
std::optional<QByteArray> textCell(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_TEXT)
        return std::nullopt;
    QByteArray text(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                    sqlite3_column_bytes(row, column));
    if (text.contains('\0'))
        return std::nullopt;
    return text;
}

// The open entry on each number of a kind that the next start finishes: it posts the number's lines as
// undoPostsLines says (an edited document that a header holds), or nothing (a new one: its finish
// deletes the lines no header holds, which count for nothing here).
using StartPostingsByNumber = QHash<QByteArray, db::Open>;

// The open entries as the start finishes them, by kind and folded number (the empty one too: an older
// version's document under the empty number holds the lines under it). An entry of a window that is no
// document window moves no stock. Of the entries on one number of a kind (under the window's name in
// other cases) the start finishes the first, which ends the others.
QHash<const DocumentKind*, StartPostingsByNumber> startPostings(sqlite3* file) {
    QHash<const DocumentKind*, StartPostingsByNumber> postings;
    for (const db::OpenEntry& entry : db::openEntries(file)) {
        const DocumentKind* kind = documentKind(entry.window);
        if (!kind)
            continue;
        StartPostingsByNumber& numbers = postings[kind];
        const QByteArray key = folded(db::withoutNul(entry.number).toUtf8()); // as the start binds it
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

    ItemNames names(sqlite3_stmt* row) const {
        return {QString::fromUtf8(boundText(row, m_code)), QString::fromUtf8(boundText(row, m_name)),
                QString::fromUtf8(boundText(row, m_warehouse))};
    }

    // The item of a key, made when it is new and named after the row.
    Item& item(const QByteArray& key, sqlite3_stmt* row) {
        const auto found = m_index.constFind(key);
        if (found != m_index.cend())
            return m_items[*found];
        m_index.insert(key, m_items.size());
        m_items.append({names(row)});
        return m_items.last();
    }

    // A line's key as posting binds it: each value as text, compared as NOCASE compares.
    QByteArray lineKey(sqlite3_stmt* row) const {
        QByteArray key;
        for (int i = 0; i < m_keyLength; ++i)
            appendPart(key, 't', boundText(row, i));
        return key;
    }

    // A total's key as posting's `column = ?` meets it: a text only; a Null or a number no posting meets.
    QByteArray totalKey(sqlite3_stmt* row) const {
        QByteArray key;
        for (int i = 0; i < m_keyLength; ++i) {
            const auto text = textCell(row, i);
            appendPart(key, text ? 't' : 'x', text.value_or(QByteArray()));
        }
        return key;
    }

    const QList<Item>& items() const { return m_items; }

private:
    // One column of a key: what kind of value, its length and its folded text, so that no two keys of
    // different columns run together.
    static void appendPart(QByteArray& key, char kind, const QByteArray& text) {
        const qint32 size = qint32(text.size());
        key.append(kind).append(reinterpret_cast<const char*>(&size), sizeof size).append(folded(text));
    }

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
void addLines(sqlite3* file, const DocumentKind& kind, const StartPostingsByNumber& postings,
              ClassItems& items) {
    const posting::StockClass& stock = posting::stockClass(kind.stockClass);
    db::Statement lines(file, QStringLiteral("SELECT %1, sl, %2, %3 FROM %4")
                                  .arg(stock.keyColumns.join(u", "), kind.numberColumn(), heldByAHeader(kind),
                                       kind.linesTable));
    const int sign = kind.isReceipt() ? 1 : -1;
    const int quantity = items.keyLength();
    lines.forEachRow({}, [&](sqlite3_stmt* line) {
        const bool held = sqlite3_column_int(line, quantity + 2) == 1;
        int times = held ? 1 : 0;
        if (const auto number = postings.isEmpty() ? std::nullopt : textCell(line, quantity + 1)) {
            // A header holds the line's number exactly when it holds the entry's: both compare without case.
            if (undoPostsLines(postings.value(folded(*number), db::Open::None), held))
                --times;
        }
        if (times == 0)
            return;
        Item& item = items.item(items.lineKey(line), line);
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

void checkClass(sqlite3* file, posting::StockClassCode code,
                const QHash<const DocumentKind*, StartPostingsByNumber>& postings) {
    const posting::StockClass& stock = posting::stockClass(code);
    ClassItems items(stock);
    for (const DocumentKind& kind : documentKinds())
        if (kind.stockClass == code)
            addLines(file, kind, postings.value(&kind), items);
    // Posting adds to a total as SQL reads it: a Null, or a text without a number, is zero.
    db::Statement totals(file, QStringLiteral("SELECT %1, ifnull(sl, 0) + 0 FROM %2 ORDER BY id")
                                   .arg(stock.keyColumns.join(u", "), stock.totalsTable));
    totals.forEachRow({}, [&](sqlite3_stmt* row) {
        Item& item = items.item(items.totalKey(row), row);
        // Posting changes every row of a key: a second one would count each document twice.
        if (item.met) {
            const ItemNames names = items.names(row);
            throw db::NotStockroomFile(
                QStringLiteral("所选数据库的库存中%1“%2”（编号 %3，仓库 %4）有不止一行库存，不能恢复。")
                    .arg(className(code), names.name, names.code, names.warehouse));
        }
        item.met = true;
        const double total = sqlite3_column_double(row, items.keyLength());
        if (item.beyondLimit || !posting::withinQuantityLimit(total) ||
            std::llround(total * millionthsPerUnit()) != item.expected)
            refuse(code, items.names(row), total, item);
    });
    for (const Item& item : items.items())
        if (!item.met && (item.beyondLimit || item.expected != 0))
            refuse(code, item.names, 0, item);
}

} // namespace

void checkStockTotals(sqlite3* file) {
    const auto postings = startPostings(file);
    for (const auto code : {posting::StockClassCode::Finished, posting::StockClassCode::SemiFinished,
                            posting::StockClassCode::RawMaterial, posting::StockClassCode::Defective})
        checkClass(file, code, postings);
}

} // namespace documents
