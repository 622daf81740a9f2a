#pragma once

#include "app/kinds/listtexts.h"
#include "app/report/layout.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace report {

// The page frame that every list print shares (stock statistics, movement lists, the catalogue list):
// title, factory name, "制表:" with the operator and the print time above a ruled heading row, a ruled
// table body, and "第 n 页 共计：N页" at the foot of every page. The layouts differ only in these values.
struct ListFrame {
    // The table's left and right edges; the title, factory name and print time span it.
    int tableLeft = 142;
    int tableRight = 10913;
    int pageHeaderHeight = 2580;
    int pageFooterHeight = 360;
    // Left edge of the page text "第 n 页".
    int pageTextLeft = 4677;
    // How far "共计：" stands right of the page text; the page count and "页" keep their distance to it.
    int footerStep = 1276;
};

// One column of a list: its heading in the heading row and its field in the detail row, between the
// rules at `left` and `right`.
struct ListColumn {
    QString headingName;
    QString heading;
    QString fieldName;
    QString column;
    int left = 0;
    int right = 0;
    Align align = Align::Center;
};

// Sets the page margins and section heights and adds the furniture of the page header and footer, with
// the code that fills it on every page: the factory name and the operator as they stand when that page's
// header is laid out, the print time read from the clock at that moment, the page number and the count
// of pages of the whole print. The title L_BT keeps whatever caption the printing code gives it. Replaces
// any code the layout had for its page header and footer.
void addListPageFrame(Layout& layout, const ListFrame& frame);

// Adds the columns: headings in the heading row, fields in the detail row `detailFieldTop` below its top,
// and the rules between them. The detail section keeps the name and height the layout gave it.
void addListColumns(Layout& layout, const ListFrame& frame, const QList<ListColumn>& columns,
                    int detailFieldTop = 0);

// A group row in one of the two designs of the lists. The warehouse row is a centred 12 pt bold field
// over a 425 twips high row; the category row a left-aligned 11.25 pt bold field over a 283 twips row.
// Both are ruled at the table's edges and underneath.
enum class ListGroupRow { Warehouse, Category };

struct ListGroupField {
    QString name;
    QString column;
    int left = 0;
    int width = 0;
};

// A group on `field.column` with its header row in that design and an empty footer.
Group listGroup(const ListFrame& frame, ListGroupRow row, int level, int headerHeight,
                const ListGroupField& field);

void setListTexts(Layout& layout, const kinds::ListTexts& texts);

// The page text of a page: "第 3 页".
QString listPageText(int pageNumber);
// The print time text of a moment: "统计打印时间:04-19-2004  14:05:09".
QString listPrintTimeText(const QDateTime& moment);

} // namespace report
