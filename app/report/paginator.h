#pragma once

#include "app/report/layout.h"
#include "app/report/pageset.h"

namespace db {
class RecordSet;
}

namespace report {

// Lays the rows out through the layout, page by page: the page header at the top of every page, the
// group headers and footers where their groups begin and end, one detail per row, the page footer at
// the foot of every page. The layout's own code runs on the given copy as it is laid out, and page
// count fields show the final count. A text that needs more room than its box (a value wider than its
// column wraps there) grows its box, and the section grows with it: what lies below the box, rules
// included, moves down. A section that does not fit, at the height it prints, in what is left of a page
// starts the next page. Without rows the print is one page of page header and footer. Paints nothing.
PageSet paginate(Layout layout, const db::RecordSet& rows);

} // namespace report
