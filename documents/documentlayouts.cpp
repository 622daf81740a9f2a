/*
 * Builds the six print layouts of the document windows: each Design row supplies texts, flags and
 * coordinates, and build turns it into a page header (title, company name, the number, type and
 * date line, the column headings and their rules), a detail row of line fields with its own rules,
 * and a group footer with the ckmc and cgy fields. The columns follow the design's colour and
 * goods-type flags, and the design's edges must hold one more value than there are columns.
 * documentLayout builds all six on its first call and hands out references into that cache. The
 * company name is filled in only while a print runs.
 */
#include "documents/documentlayouts.h"

#include "app/appcontext.h"

#include <QHash>
#include <array>
#include <stdexcept>

namespace documents {
namespace {

using report::Align;
using report::fieldItem;
using report::Item;
using report::labelItem;
using report::Layout;
using report::lineItem;

// Left edge and width of one control.
struct Span {
    int left;
    int width;
};

// A named heading or field whose left edge and width replace its column's; build applies these
// after every item exists.
struct Placed {
    QString item;
    Span span;
};

// Where the company name is filled in: once when the print starts, or at every page header.
enum class CompanyFill { ReportStart, EveryPageHeader };

// One document layout as designed. All six share one plan and differ in these values.
struct Design {
    // The key documentLayout finds the layout by, the same strings the kinds carry as
    // print.layout.
    QString name;
    QString caption;
    QString title;
    QString nameHeading;
    QString materialHeading;
    // Picks rkdh, rklx and "入库" for the info line instead of ckdh, cklx and "出库".
    bool receipt;
    // colour adds the yanse column after caizh; goodsType adds cp_lx as the last column.
    bool colour;
    bool goodsType;
    CompanyFill companyFill;
    // Page header coordinates, all from the header's top: the title at titleTop, the company name
    // at companyTop, the info line at infoTop, and the heading band between upperRule and
    // lowerRule with its labels at headingTop. In CK_CpRk_Rpt the headings start at 2409 and are
    // 284 high, ending exactly on the lower rule at 2693, inside a header 2730 high.
    int headerHeight;
    int titleTop;
    int companyTop;
    int companyHeight;
    int infoTop;
    int upperRule;
    int headingTop;
    int lowerRule;
    // Every design keeps this above detailRule (425, at least 435 here), so each row's rule lies
    // inside its own row.
    int detailHeight;
    // The group footer's height, and the top of its single ckmc and cgy line.
    int footerHeight;
    int footerTop;
    // Column edges from the table's left edge to its right edge.
    QList<int> edges;
    // Label94, Field46, Label34, Field43, Label86, Field51.
    std::array<Span, 6> info;
    // Label30, Field20, Label99, Field52.
    std::array<Span, 4> footer;
    // Headings and fields that do not fill their column.
    QList<Placed> narrower;
};

// Positional aggregate initialisation: each row lists the Design members in declaration order, so
// a new member must be inserted at the same place in all six rows. The info and footer spans are
// placed on their own and do not follow the column edges.
const QList<Design>& designs() {
    static const QList<Design> all{
        {"CK_CpRk_Rpt",
         "产品入库单_打印",
         "产 品 入 库 单",
         "产品名称",
         "木种",
         true,
         true,
         false,
         CompanyFill::ReportStart,
         2730,
         850,
         1417,
         426,
         1984,
         2268,
         2409,
         2693,
         435,
         420,
         142,
         {142, 2693, 5953, 6945, 7937, 8787, 10205},
         {{{142, 1134}, {1276, 1842}, {3969, 1275}, {4961, 1842}, {7512, 1134}, {8646, 1559}}},
         {{{4677, 1134}, {5811, 1843}, {7795, 992}, {8787, 993}}},
         {{"Label102", {8787, 1134}}, {"Field55", {8787, 1276}}}},
        {"CK_CpCk_Rpt",
         "成品出库登记表",
         "产 品 出 库 单",
         "产品名称",
         "材质",
         false,
         true,
         false,
         CompanyFill::EveryPageHeader,
         2850,
         992,
         1559,
         425,
         2126,
         2409,
         2551,
         2835,
         450,
         315,
         0,
         {142, 2976, 6520, 7654, 8504, 9354, 10488},
         {{{142, 1134}, {1276, 1842}, {4252, 1276}, {5244, 1843}, {7795, 1134}, {8787, 1701}}},
         {{{5386, 1134}, {6520, 1842}, {8504, 992}, {9496, 992}}},
         {{"Field53", {7795, 709}}}},
        {"Ck_BCpRk_Rpt",
         "半成品入库单",
         "半 成 品 入 库 单",
         "产品名称",
         "木种",
         true,
         false,
         false,
         CompanyFill::ReportStart,
         2580,
         709,
         1276,
         425,
         1843,
         2126,
         2268,
         2551,
         435,
         420,
         142,
         {283, 3118, 7087, 8362, 9213, 10346},
         {{{283, 1134}, {1417, 1843}, {4252, 1276}, {5244, 1843}, {7795, 1134}, {8787, 1559}}},
         {{{5102, 1134}, {6236, 1843}, {8220, 993}, {9213, 992}}},
         {}},
        {"Ck_BcPcK_Rpt",
         "半 成 品 出 库 单",
         "半 成 品 出 库 单",
         "产品名称",
         "木种",
         false,
         false,
         false,
         CompanyFill::ReportStart,
         2580,
         709,
         1276,
         425,
         1843,
         2126,
         2268,
         2551,
         465,
         435,
         142,
         {142, 3118, 6945, 8220, 9071, 10205},
         {{{142, 1134}, {1276, 1842}, {3685, 1276}, {4677, 1843}, {7654, 1133}, {8646, 1559}}},
         {{{5102, 1134}, {6236, 1843}, {8220, 993}, {9213, 992}}},
         {}},
        {"Ck_CcPrK_Rpt",
         "残 次 品 入 库 单",
         "残 次 品 入 库 单",
         "物品名称",
         "材质",
         true,
         true,
         true,
         CompanyFill::ReportStart,
         2730,
         992,
         1559,
         425,
         1984,
         2268,
         2409,
         2693,
         450,
         420,
         142,
         {142, 2693, 5953, 7087, 7795, 8646, 9780, 10913},
         {{{142, 1134}, {1276, 1842}, {3969, 1275}, {5244, 1843}, {8362, 1134}, {9354, 1559}}},
         {{{5811, 1134}, {6945, 1842}, {8929, 992}, {9921, 992}}},
         {}},
        {"Ck_CcPcK_Rpt",
         "残 次 品 出 库 单",
         "残 次 品 出 库 单",
         "物品名称",
         "材质",
         false,
         true,
         true,
         CompanyFill::EveryPageHeader,
         2715,
         992,
         1559,
         425,
         1984,
         2268,
         2409,
         2693,
         450,
         420,
         142,
         {142, 2693, 5953, 6945, 7654, 8504, 9638, 10772},
         {{{142, 1134}, {1276, 1842}, {3969, 1275}, {5244, 1843}, {8220, 1134}, {9213, 1559}}},
         {{{5669, 1134}, {6803, 1843}, {8787, 993}, {9780, 992}}},
         {}},
    };
    return all;
}

// song sets the title, company name, number and date items and the detail fields; ming sets the
// type items, the column headings and the footer line.
const QString song = QStringLiteral("宋体");
const QString ming = QStringLiteral("細明體");
constexpr double textSize = 11.25;
// Also the height of the column headings: in CK_CpRk_Rpt 2409 + 284 = 2693, the lower rule.
constexpr int infoHeight = 284;
// Used by the detail fields and the footer line; with detailTextTop, 142 + 283 = 425, so a detail
// field ends on the row rule.
constexpr int rowTextHeight = 283;
// Fields stand this far below the top of their detail row; the row's rule lies at 425.
constexpr int detailTextTop = 142;
constexpr int detailRule = 425;

// Both helpers turn a span with a top and height into a rect and give the item the common text
// size; build replaces the font afterwards where the title and company name need a larger bold
// one.
Item label(const QString& name, const QString& caption, Span span, int top, int height, const QString& face,
           Align align = Align::Left) {
    return labelItem(name, caption, QRect(span.left, top, span.width, height), {face, textSize}, align);
}

Item field(const QString& name, const QString& column, Span span, int top, int height, const QString& face,
           Align align = Align::Left) {
    return fieldItem(name, column, QRect(span.left, top, span.width, height), {face, textSize}, align);
}

// One column of the lines table: its heading and the detail field under it.
struct Column {
    QString heading;
    QString headingText;
    QString field;
    QString data;
    Align align;
};

// Columns in print order: name, gg, caizh, then yanse with colour, dw, sl, then cp_lx with a goods
// type. That makes five to seven: Ck_BCpRk_Rpt has five, CK_CpRk_Rpt six, the two Ck_Cc designs
// seven. The item names stay fixed whatever text they show (L_CpMc carries nameHeading), and
// Design::narrower refers to them by name, so renaming one breaks its narrowing.
QList<Column> columns(const Design& design) {
    QList<Column> result{{"L_CpMc", design.nameHeading, "Field25", "cpmc", Align::Left},
                         {"Label68", "规格尺寸", "Field27", "gg", Align::Center},
                         {"Label70", design.materialHeading, "Field29", "caizh", Align::Center}};
    if (design.colour)
        result << Column{"Label100", "颜色", "Field53", "yanse", Align::Center};
    result << Column{"Label101", "单位", "Field54", "dw", Align::Center}
           << Column{"Label102", "数量", "Field55", "sl", Align::Center};
    if (design.goodsType)
        result << Column{"Label103", "物品类型", "Field56", "cp_lx", Align::Center};
    return result;
}

// Vertical rules at every column edge from top to bottom, and horizontal rules across the table.
void rule(QList<Item>& items, const QString& prefix, const QList<int>& edges, int top, int bottom,
          const QList<int>& across) {
    // Vertical rules are named prefix V1, V2 and on from the left edge, horizontal ones prefix H1
    // and on in the order of across, each running from the first edge to the last; CK_CpRk_Rpt's
    // header thus gets HeadRuleV1 to HeadRuleV7 and HeadRuleH1, HeadRuleH2.
    for (int i = 0; i < edges.size(); ++i)
        items << lineItem(QStringLiteral("%1V%2").arg(prefix).arg(i + 1), edges.at(i), top, edges.at(i),
                          bottom);
    for (int i = 0; i < across.size(); ++i)
        items << lineItem(QStringLiteral("%1H%2").arg(prefix).arg(i + 1), edges.first(), across.at(i),
                          edges.last(), across.at(i));
}

// Reads the company name from the application context at the moment it runs, so a print shows the
// name current then, not when the layout was built.
void setCompanyName(report::FormatContext& context) {
    context.layout.setCaption(QStringLiteral("l_gsmc"), app::context().companyName);
}

Layout build(const Design& design) {
    Layout layout;
    layout.name = design.name;
    layout.previewCaption = design.caption;
    // Room below for a printer's edge; the table stands centred across A4 (set once it is built).
    layout.page.bottomMargin = 567;

    // The same choice DocumentKind makes in numberColumn, typeColumn and directionWord, made here
    // from the design's own receipt flag.
    const QString number = design.receipt ? "rkdh" : "ckdh";
    const QString type = design.receipt ? "rklx" : "cklx";
    const QString way = design.receipt ? "入库" : "出库";
    // From the first edge to the last: for CK_CpRk_Rpt left 142, width 10205 − 142 = 10063; the
    // title and company name are centred across this span.
    const Span table{design.edges.first(), design.edges.last() - design.edges.first()};
    const auto& info = design.info;

    layout.pageHeader = {"PageHeader", design.headerHeight, {}};
    QList<Item>& header = layout.pageHeader.items;
    header << label("L_BT", design.title, table, design.titleTop, 567, song, Align::Center);
    header.last().font = {song, 21.75, true};
    // The company label is created empty; setCompanyName fills its caption when the print runs.
    header << label("l_gsmc", QString(), table, design.companyTop, design.companyHeight, song, Align::Center);
    header.last().font = {song, 12, true};
    // Six items on one line at infoTop, placed by design.info in the order its member comment
    // gives; only the date field is right-aligned.
    header << label("Label94", way + "单号:", info[0], design.infoTop, infoHeight, song)
           << field("Field46", number, info[1], design.infoTop, infoHeight, song)
           << label("Label34", way + "类型:", info[2], design.infoTop, infoHeight, ming)
           << field("Field43", type, info[3], design.infoTop, infoHeight, ming)
           << label("Label86", way + "日期:", info[4], design.infoTop, infoHeight, song)
           << field("Field51", "djrq", info[5], design.infoTop, infoHeight, song, Align::Right);

    layout.detail = {"Detail", design.detailHeight, {}};
    QList<Item>& detail = layout.detail.items;
    const QList<Column> tableColumns = columns(design);
    // Heading i goes to the page header and field i to the detail row over the same span edges[i]
    // to edges[i + 1]; in CK_CpRk_Rpt column 0 runs from 142 to 2693, width 2551. edges.at(i + 1)
    // needs one edge more than there are columns.
    for (int i = 0; i < tableColumns.size(); ++i) {
        const Column& column = tableColumns.at(i);
        const Span span{design.edges.at(i), design.edges.at(i + 1) - design.edges.at(i)};
        header << label(column.heading, column.headingText, span, design.headingTop, infoHeight, ming,
                        Align::Center);
        detail << field(column.field, column.data, span, detailTextTop, rowTextHeight, song, column.align);
    }
    // Header verticals run from upperRule to lowerRule with a horizontal rule at each; detail
    // verticals run the row from 0 to 425 with one horizontal rule at that foot.
    rule(header, "HeadRule", design.edges, design.upperRule, design.lowerRule,
         {design.upperRule, design.lowerRule});
    rule(detail, "RowRule", design.edges, 0, detailRule, {detailRule});

    // One group whose header is empty and zero high, so only its footer prints; the page footer is
    // likewise empty and zero high.
    report::Group document;
    document.header = {"GroupHeader1", 0, {}};
    document.footer = {"GroupFooter1", design.footerHeight, {}};
    const auto& footer = design.footer;
    document.footer.items << label("Label30", "仓库名称:", footer[0], design.footerTop, rowTextHeight, ming)
                          << field("Field20", "ckmc", footer[1], design.footerTop, rowTextHeight, ming)
                          << label("Label99", "仓管员：", footer[2], design.footerTop, rowTextHeight, ming)
                          << field("Field52", "cgy", footer[3], design.footerTop, rowTextHeight, ming);
    layout.groups << document;
    layout.pageFooter = {"PageFooter", 0, {}};

    // Done by name once every item exists, and before centring, since these spans are in the same
    // coordinates as edges. setLeft moves the left edge and keeps the right; setWidth then sets
    // the width from the new left. CK_CpRk_Rpt narrows the sl heading to 1134 and its field to
    // 1276 from the column's 1418, both at 8787; CK_CpCk_Rpt sets Field53 (yanse) to 7795, width
    // 709, inside its 7654 to 8504 column.
    for (const Placed& placed : design.narrower) {
        QRect& rect = layout.item(placed.item)->rect;
        rect.setLeft(placed.span.left);
        rect.setWidth(placed.span.width);
    }

    layout.centreAcrossPaper();

    // ReportStart sets the name once per print; EveryPageHeader sets it again each time the
    // PageHeader section is formatted.
    if (design.companyFill == CompanyFill::ReportStart)
        layout.reportStart = setCompanyName;
    else
        layout.sectionFormat.insert("PageHeader", setCompanyName);
    return layout;
}

} // namespace

const report::Layout& documentLayout(const QString& name) {
    // Built once on the first call, for all six designs at a time; the returned reference points
    // into this static hash and stays valid for the rest of the run.
    static const QHash<QString, Layout> layouts = [] {
        QHash<QString, Layout> built;
        for (const Design& design : designs())
            built.insert(design.name, build(design));
        return built;
    }();
    const auto found = layouts.constFind(name);
    // An unknown name throws std::out_of_range carrying that name instead of handing back an empty
    // layout.
    if (found == layouts.constEnd())
        throw std::out_of_range(QStringLiteral("no document layout %1").arg(name).toStdString());
    return *found;
}

} // namespace documents
