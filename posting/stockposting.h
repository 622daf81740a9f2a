#pragma once

#include "posting/stockclass.h"

#include <QVariant>

namespace db {
class RecordSet;
}

namespace posting {

enum class Direction { Receipt, Issue };

// Posting keeps every stock quantity to this many decimals, so a total that returns to zero reads
// exactly zero; whatever sums or tests the totals does so at the same precision.
inline constexpr int quantityDecimals = 6;
// The largest quantity, and stock total, a stock room holds; doubles keep six decimals exactly up to it.
inline constexpr double quantityLimit = 999999999.0;
// Whether a quantity, or a stock total, is a finite number within the limit.
bool withinQuantityLimit(double quantity);

// A document line's quantity must be one a stock room can hold: a finite number within
// -999,999,999 … 999,999,999 (a missing quantity counts as zero). Raises db::RefusedInput (a db::DataError)
// naming the line's item otherwise.
void checkLineQuantity(const QString& item, const QVariant& quantity);

// Keeps the stock totals of one class in step with its documents: posting a receipt adds each line's
// quantity to the row of the line's stock key, posting an issue takes it out; unposting does the
// reverse. A key without a row gets one, so the totals always equal receipts minus issues, even after
// the statistics purged a row that had reached zero. A line meets its row on the stock key as stockkey.h
// says, as the restore's check of the totals meets it. It runs inside the transaction of the action that
// posts (a document entry's, or the finishing of an open entry): a refused line (db::DataError: its
// quantity, or the total it would make, out of range) leaves that transaction to take back the lines
// before it.
class StockPosting {
public:
    StockPosting(StockClassCode stockClass, Direction direction);

    void post(const db::RecordSet& lines) const;
    void unpost(const db::RecordSet& lines) const;

private:
    // sign: +1 adds the line's quantity to the totals, -1 takes it out.
    void apply(const db::RecordSet& lines, int sign) const;

    const StockClass& m_class;
    int m_postSign;
};

} // namespace posting
