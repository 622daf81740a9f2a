#include "posting/stockkey.h"

#include "app/db/statements/recordset.h"
#include "app/db/statements/row.h"
#include "app/db/statements/vbtext.h"

namespace posting {
namespace {

// A cell as text the way db::vbText makes it: a missing value is the empty text.
QByteArray cellText(const db::Row& row, int column) {
    switch (row.kind(column)) {
    case db::Row::Kind::Null:
        return {};
    case db::Row::Kind::Real:
        return db::vbText(row.real(column)).toUtf8();
    case db::Row::Kind::Blob:
        return QString::fromUtf8(row.utf8(column)).toUtf8();
    case db::Row::Kind::Integer:
    case db::Row::Kind::Text:
        break;
    }
    return row.utf8(column).toByteArray();
}

// One column of a key: whether it can meet a line at all, its length and its folded text, so that no two
// keys of different columns run together.
void appendPart(QByteArray& key, char kind, const QByteArray& text) {
    const qint32 size = qint32(text.size());
    key.append(kind).append(reinterpret_cast<const char*>(&size), sizeof size).append(db::nocaseFolded(text));
}

} // namespace

QString keyCondition(const StockClass& stock) {
    QStringList conditions;
    for (const QString& column : stock.keyColumns)
        conditions << column + QStringLiteral(" = ?");
    return conditions.join(QStringLiteral(" AND "));
}

QVariantList boundKey(const StockClass& stock, const db::RecordSet& lines, int row) {
    QVariantList key;
    for (const QString& column : stock.keyColumns)
        key << db::withoutNul(db::vbText(lines.valueAt(row, column)));
    return key;
}

QByteArray boundText(const db::Row& row, int column) {
    return db::withoutNul(cellText(row, column));
}

std::optional<QByteArray> metText(const db::Row& row, int column) {
    if (row.kind(column) != db::Row::Kind::Text)
        return std::nullopt;
    const QByteArrayView text = row.utf8(column);
    if (text.contains('\0'))
        return std::nullopt;
    return text.toByteArray();
}

QByteArray lineKey(const db::Row& row, int keyLength) {
    QByteArray key;
    for (int i = 0; i < keyLength; ++i)
        appendPart(key, 't', boundText(row, i));
    return key;
}

QByteArray totalKey(const db::Row& row, int keyLength) {
    QByteArray key;
    for (int i = 0; i < keyLength; ++i) {
        const auto text = metText(row, i);
        appendPart(key, text ? 't' : 'x', text.value_or(QByteArray()));
    }
    return key;
}

} // namespace posting
