/*
 * Builds the frame shared by list prints. addListPageFrame resets the margins and fills the page
 * header and footer with the title, company, operator, date and page-count controls. It also
 * registers hooks that fill those captions each time their section is laid out. addListColumns
 * adds a heading and a detail field per column, with rules between them, and listGroup builds one
 * group level's header. setListTexts must run only once the controls it names exist, since
 * setCaption throws for a missing control.
 */
#include "app/report/listpageframe.h"

#include "app/appcontext.h"
#include "app/report/reportstyle.h"
#include "app/ui/prompter.h"

#include <QDateTime>

namespace report {
namespace {

constexpr double furnitureSize = 9.75;

// These are vertical positions in twips within the page header; the heading row is ruled from
// headingRuleTop to headingRuleBottom, with the headings at headingTop between them.
constexpr int titleTop = 850;
constexpr int companyTop = 1417;
constexpr int operatorTop = 1843;
constexpr int dateWidth = 3685;
constexpr int headingRuleTop = 2126;
constexpr int headingTop = 2268;
constexpr int headingRuleBottom = 2551;
// Depth of a group header's field and of its rules, for a warehouse group and for a category
// group.
constexpr int warehouseRule = 425;
constexpr int categoryRule = 283;

Item label(const QString& name, const QString& caption, int left, int top, int width, int height,
           const Font& font, Align align) {
    return labelItem(name, caption, QRect(left, top, width, height), font, align);
}

Item field(const QString& name, const QString& column, int left, int top, int width, int height,
           const Font& font, Align align) {
    return fieldItem(name, column, QRect(left, top, width, height), font, align);
}

Item vertical(const QString& name, int x, int top, int bottom) {
    return lineItem(name, x, top, x, bottom);
}

Item across(const ListFrame& frame, const QString& name, int y) {
    return lineItem(name, frame.tableLeft, y, frame.tableRight, y);
}

// The table's outer edges in a section, from `top` to `bottom`, and the rule underneath.
void ruleRow(QList<Item>& items, const ListFrame& frame, const QString& prefix, int top, int bottom) {
    // Draws the edges as vertical lines from top to bottom plus a bottom rule, with names such as
    // "HeadingLeft", "HeadingRight" and "HeadingBottom".
    items << vertical(prefix + "Left", frame.tableLeft, top, bottom)
          << vertical(prefix + "Right", frame.tableRight, top, bottom)
          << across(frame, prefix + "Bottom", bottom);
}

void fillPageHeader(FormatContext& context) {
    const app::AppContext& values = app::context();
    // This runs each time the page header is laid out, so the time printed is read from the
    // prompter's clock for each page.
    context.layout.setCaption(QStringLiteral("l_gsmc"), values.companyName);
    context.layout.setCaption(QStringLiteral("L_Zb"), values.operatorName);
    context.layout.setCaption(QStringLiteral("L_DATE"), listPrintTimeText(ui::prompter().now()));
}

void fillPageFooter(FormatContext& context) {
    // The page number comes from the format context: 3 gives "第 3 页".
    context.layout.setCaption(QStringLiteral("L_cur_Page"), listPageText(context.pageNumber));
}

} // namespace

void setListTexts(Layout& layout, const kinds::ListTexts& texts) {
    // Each setCaption throws when the layout lacks that control, so the title and both headings
    // must already be in the layout.
    layout.setCaption(QStringLiteral("L_BT"), texts.title);
    layout.previewCaption = texts.previewCaption;
    layout.setCaption(QStringLiteral("L_CpMc"), texts.nameHeading);
    layout.setCaption(QStringLiteral("L_caizh"), texts.materialHeading);
}

QString listPageText(int pageNumber) {
    return QStringLiteral("第 %1 页").arg(pageNumber);
}

QString listPrintTimeText(const QDateTime& moment) {
    // Month comes first, as the windows show dates, with two spaces before the time.
    return QStringLiteral("统计打印时间:") + moment.toString(QStringLiteral("MM-dd-yyyy  HH:mm:ss"));
}

void addListPageFrame(Layout& layout, const ListFrame& frame) {
    // Every margin is reset to 300 twips, overwriting whatever the layout had.
    layout.page.leftMargin = layout.page.topMargin = layout.page.rightMargin = layout.page.bottomMargin = 300;

    const int width = frame.tableRight - frame.tableLeft;
    layout.pageHeader.name = QStringLiteral("PageHeader");
    layout.pageHeader.height = frame.pageHeaderHeight;
    QList<Item>& header = layout.pageHeader.items;
    header << label("L_BT", QString(), frame.tableLeft, titleTop, width, 567, {songFace, 18, true},
                    Align::Center)
           << label("l_gsmc", QString(), frame.tableLeft, companyTop, width, 426, companyFont, Align::Center)
           << label("Label104", QStringLiteral("制表:"), frame.tableLeft, operatorTop, 567, textLineHeight,
                    {songFace, furnitureSize}, Align::Left)
           << label("L_Zb", QString(), 709, operatorTop, 1275, textLineHeight, {songFace, furnitureSize},
                    Align::Center)
           << label("L_DATE", QString(), frame.tableRight - dateWidth, operatorTop, dateWidth, textLineHeight,
                    {songFace, furnitureSize}, Align::Right)
           << across(frame, "HeadingTop", headingRuleTop);
    // The heading row gets its top rule at headingRuleTop, with the outer edges and bottom rule
    // running down to headingRuleBottom.
    ruleRow(header, frame, "Heading", headingRuleTop, headingRuleBottom);

    layout.pageFooter.name = QStringLiteral("PageFooter");
    layout.pageFooter.height = frame.pageFooterHeight;
    const int left = frame.pageTextLeft;
    const int step = frame.footerStep;
    // The count starts 567 into the 709-wide "共计：" label and is 425 wide, so it ends at step +
    // 992, exactly where the "页" label begins.
    Item count = field("Field48", QString(), left + step + 567, 0, 425, textLineHeight,
                       {songFace, furnitureSize}, Align::Left);
    // The PageCount summary makes this field print the whole print's page total instead of a
    // column value.
    count.summary = Item::Summary::PageCount;
    layout.pageFooter.items << label("L_cur_Page", QString(), left, 0, 1276, textLineHeight,
                                     {songFace, furnitureSize}, Align::Center)
                            << label("Label105", QStringLiteral("共计："), left + step, 0, 709,
                                     textLineHeight, {songFace, furnitureSize}, Align::Left)
                            << count
                            << label("Label113", QStringLiteral("页"), left + step + 992, 0, 283,
                                     textLineHeight, {songFace, furnitureSize}, Align::Left);

    layout.sectionFormat.insert(layout.pageHeader.name, fillPageHeader);
    layout.sectionFormat.insert(layout.pageFooter.name, fillPageFooter);
}

void addListColumns(Layout& layout, const ListFrame& frame, const QList<ListColumn>& columns,
                    int detailFieldTop) {
    QList<Item>& header = layout.pageHeader.items;
    QList<Item>& detail = layout.detail.items;
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn& column = columns.at(i);
        const int width = column.right - column.left;
        header << label(column.headingName, column.heading, column.left, headingTop, width, textLineHeight,
                        {mingFace, tableTextSize}, Align::Center);
        detail << field(column.fieldName, column.column, column.left, detailFieldTop, width, textLineHeight,
                        {songFace, tableTextSize}, column.align);
        // The table's edges are ruled with the row; these are the boundaries between columns.
        if (i > 0) {
            // Each column after the first draws its left edge as a divider in the heading; with
            // three columns, the dividers stand at the second and third columns' left edges.
            header << vertical(QStringLiteral("HeadingRule%1").arg(i), column.left, headingRuleTop,
                               headingRuleBottom);
            // Row dividers run from the row's top down to rowRuleDepth, the same depth as the
            // outer edges ruled after the loop.
            detail << vertical(QStringLiteral("RowRule%1").arg(i), column.left, 0, rowRuleDepth);
        }
    }
    ruleRow(detail, frame, "Row", 0, rowRuleDepth);
}

Group listGroup(const ListFrame& frame, ListGroupRow row, int level, int headerHeight,
                const ListGroupField& groupField) {
    const bool warehouse = row == ListGroupRow::Warehouse;
    // Warehouse rows are deeper and use 12-point bold centred text; category rows use bold text at
    // table size, aligned left.
    const int bottom = warehouse ? warehouseRule : categoryRule;
    Group group;
    group.column = groupField.column;
    // Names carry the level, so level 1 gives GroupHeader1 and GroupFooter1; the footer has zero
    // height and no items.
    group.header = {QStringLiteral("GroupHeader%1").arg(level), headerHeight, {}};
    group.footer = {QStringLiteral("GroupFooter%1").arg(level), 0, {}};
    group.header.items << field(groupField.name, groupField.column, groupField.left, 0, groupField.width,
                                bottom,
                                warehouse ? Font{songFace, 12, true} : Font{songFace, tableTextSize, true},
                                warehouse ? Align::Center : Align::Left);
    // The header's edges and bottom rule reach the same depth as its field.
    ruleRow(group.header.items, frame, QStringLiteral("Group%1Rule").arg(level), 0, bottom);
    return group;
}

} // namespace report
