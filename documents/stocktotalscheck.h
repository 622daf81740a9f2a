#pragma once

#include "app/db/statements/connection.h"

namespace documents {

// Refuses (db::NotStockroomFile) a database, offered for restore on the connection file, whose stock
// totals are not the ones its stored documents make, naming the first item that differs. In every stock
// class, each total must equal receipts minus issues over the lines of the stored documents, as the next
// start leaves it: the documents an open entry holds out of the totals count as the start puts them back
// in, and an edit on a number that no document holds puts nothing in (undoPostsLines). Lines and totals
// meet on the stock key as posting finds a row (posting/stockkey.h; quantities rounded as posting rounds
// them), and a missing row is a total of zero, as the statistics leave a total that returned to zero. A
// key has one total row at most.
void checkStockTotals(db::Connection file);

} // namespace documents
