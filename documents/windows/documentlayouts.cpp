/*
 * Builds the six stock-document print layouts from a table of designs and hands them out by name.
 * Each Design holds only positions, captions and switches. build turns one design into a Layout
 * with four parts: a page header (title, company name, number line, ruled heading row), a ruled
 * detail row per document line, a group footer carrying the warehouse line, and an empty page
 * footer. columns decides which table columns a design has, and the design's edges must hold one
 * more value than that count, since each column spans two neighbouring edges. documentLayout
 * builds every layout on its first call and keeps them in a static table, so later calls only look
 * the name up.
 */
#include "documents/windows/documentlayouts.h"

#include "app/appcontext.h"
#include "app/report/reportstyle.h"

#include <QHash>
#include <stdexcept>

namespace documents {
namespace {

using report::Align;
using report::fieldItem;
using report::Item;
using report::labelItem;
using report::Layout;
using report::lineItem;
using report::mingFace;
using report::rowRuleDepth;
using report::songFace;
using report::tableTextSize;
using report::textLineHeight;

// Left edge and width of one control.
struct Span {
    int left;
    int width;
};

// A heading or field, named as it is in the layout, whose left edge and width replace the ones its
// column gave it.
struct Placed {
    QString item;
    Span span;
};

// The line of number, type and date under the company name: each caption and its value.
struct InfoLine {
    Span numberLabel; // Label94
    Span number;      // Field46
    Span typeLabel;   // Label34
    Span type;        // Field43
    Span dateLabel;   // Label86
    Span date;        // Field51
};

// The line of warehouse and storekeeper under the last row of the document.
struct FooterLine {
    Span warehouseLabel;   // Label30
    Span warehouse;        // Field20
    Span storekeeperLabel; // Label99
    Span storekeeper;      // Field52
};

// Where the company name is filled in: once when the print starts, or at every page header.
enum class CompanyFill { ReportStart, EveryPageHeader };

// One document layout as designed. All six share one plan and differ in these values.
struct Design {
    // The key documentLayout finds the layout by, also set as the layout's own name.
    QString name;
    QString caption;         // the preview's title
    QString title;           // L_BT
    QString nameHeading;     // L_CpMc
    QString materialHeading; // Label70
    bool receipt;            // a receipt's number, type and words; an issue's when false
    bool colour;             // a colour column after the material
    bool goodsType;          // a goods-type column after the quantity
    CompanyFill companyFill;
    // The page header from its top down: title, company name, the number line, the heading row
    // between its two rules.
    int headerHeight;
    // Offsets from the top of the page header: the heading labels stand at headingTop, between the
    // rules drawn at upperRule and lowerRule.
    int titleTop;
    int companyTop;
    int companyHeight;
    int infoTop;
    int upperRule;
    int headingTop;
    int lowerRule;
    // Height of one detail row, repeated for each document line; its rules and text sit at fixed
    // depths inside it (rowRuleDepth, detailTextTop).
    int detailHeight;
    // The document's footer and where its warehouse line stands in it.
    int footerHeight;
    // Top of the warehouse line within the group footer; CK_CpCk_Rpt's 0 puts it at the footer's
    // very top.
    int footerTop;
    // Column edges from the table's left edge to its right edge.
    QList<int> edges;
    InfoLine info;
    FooterLine footer;
    // Headings and fields that do not fill their column.
    QList<Placed> narrower{};
};

// Built on the first call and kept for the program's life; build reads each design only once, when
// documentLayout fills its table.
const QList<Design>& designs() {
    static const QList<Design> all{
        {
            .name = "CK_CpRk_Rpt",
            .caption = "产品入库单_打印",
            .title = "产 品 入 库 单",
            .nameHeading = "产品名称",
            .materialHeading = "木种",
            .receipt = true,
            .colour = true,
            .goodsType = false,
            .companyFill = CompanyFill::ReportStart,
            .headerHeight = 2730,
            .titleTop = 850,
            .companyTop = 1417,
            .companyHeight = 426,
            .infoTop = 1984,
            .upperRule = 2268,
            .headingTop = 2409,
            .lowerRule = 2693,
            .detailHeight = 435,
            .footerHeight = 420,
            .footerTop = 142,
            .edges = {142, 2693, 5953, 6945, 7937, 8787, 10205},
            .info = {.numberLabel = {142, 1134},
                     .number = {1276, 1842},
                     .typeLabel = {3969, 1275},
                     .type = {4961, 1842},
                     .dateLabel = {7512, 1134},
                     .date = {8646, 1559}},
            .footer = {.warehouseLabel = {4677, 1134},
                       .warehouse = {5811, 1843},
                       .storekeeperLabel = {7795, 992},
                       .storekeeper = {8787, 993}},
            .narrower = {{.item = "Label102", .span = {8787, 1134}},
                         {.item = "Field55", .span = {8787, 1276}}},
        },
        {
            .name = "CK_CpCk_Rpt",
            .caption = "成品出库登记表",
            .title = "产 品 出 库 单",
            .nameHeading = "产品名称",
            .materialHeading = "材质",
            .receipt = false,
            .colour = true,
            .goodsType = false,
            .companyFill = CompanyFill::EveryPageHeader,
            .headerHeight = 2850,
            .titleTop = 992,
            .companyTop = 1559,
            .companyHeight = 425,
            .infoTop = 2126,
            .upperRule = 2409,
            .headingTop = 2551,
            .lowerRule = 2835,
            .detailHeight = 450,
            .footerHeight = 315,
            .footerTop = 0,
            .edges = {142, 2976, 6520, 7654, 8504, 9354, 10488},
            .info = {.numberLabel = {142, 1134},
                     .number = {1276, 1842},
                     .typeLabel = {4252, 1276},
                     .type = {5244, 1843},
                     .dateLabel = {7795, 1134},
                     .date = {8787, 1701}},
            .footer = {.warehouseLabel = {5386, 1134},
                       .warehouse = {6520, 1842},
                       .storekeeperLabel = {8504, 992},
                       .storekeeper = {9496, 992}},
            .narrower = {{.item = "Field53", .span = {7795, 709}}},
        },
        {
            .name = "Ck_BCpRk_Rpt",
            .caption = "半成品入库单",
            .title = "半 成 品 入 库 单",
            .nameHeading = "产品名称",
            .materialHeading = "木种",
            .receipt = true,
            .colour = false,
            .goodsType = false,
            .companyFill = CompanyFill::ReportStart,
            .headerHeight = 2580,
            .titleTop = 709,
            .companyTop = 1276,
            .companyHeight = 425,
            .infoTop = 1843,
            .upperRule = 2126,
            .headingTop = 2268,
            .lowerRule = 2551,
            .detailHeight = 435,
            .footerHeight = 420,
            .footerTop = 142,
            .edges = {283, 3118, 7087, 8362, 9213, 10346},
            .info = {.numberLabel = {283, 1134},
                     .number = {1417, 1843},
                     .typeLabel = {4252, 1276},
                     .type = {5244, 1843},
                     .dateLabel = {7795, 1134},
                     .date = {8787, 1559}},
            .footer = {.warehouseLabel = {5102, 1134},
                       .warehouse = {6236, 1843},
                       .storekeeperLabel = {8220, 993},
                       .storekeeper = {9213, 992}},
        },
        {
            .name = "Ck_BcPcK_Rpt",
            .caption = "半 成 品 出 库 单",
            .title = "半 成 品 出 库 单",
            .nameHeading = "产品名称",
            .materialHeading = "木种",
            .receipt = false,
            .colour = false,
            .goodsType = false,
            .companyFill = CompanyFill::ReportStart,
            .headerHeight = 2580,
            .titleTop = 709,
            .companyTop = 1276,
            .companyHeight = 425,
            .infoTop = 1843,
            .upperRule = 2126,
            .headingTop = 2268,
            .lowerRule = 2551,
            .detailHeight = 465,
            .footerHeight = 435,
            .footerTop = 142,
            .edges = {142, 3118, 6945, 8220, 9071, 10205},
            .info = {.numberLabel = {142, 1134},
                     .number = {1276, 1842},
                     .typeLabel = {3685, 1276},
                     .type = {4677, 1843},
                     .dateLabel = {7654, 1133},
                     .date = {8646, 1559}},
            .footer = {.warehouseLabel = {5102, 1134},
                       .warehouse = {6236, 1843},
                       .storekeeperLabel = {8220, 993},
                       .storekeeper = {9213, 992}},
        },
        {
            .name = "Ck_CcPrK_Rpt",
            .caption = "残 次 品 入 库 单",
            .title = "残 次 品 入 库 单",
            .nameHeading = "物品名称",
            .materialHeading = "材质",
            .receipt = true,
            .colour = true,
            .goodsType = true,
            .companyFill = CompanyFill::ReportStart,
            .headerHeight = 2730,
            .titleTop = 992,
            .companyTop = 1559,
            .companyHeight = 425,
            .infoTop = 1984,
            .upperRule = 2268,
            .headingTop = 2409,
            .lowerRule = 2693,
            .detailHeight = 450,
            .footerHeight = 420,
            .footerTop = 142,
            .edges = {142, 2693, 5953, 7087, 7795, 8646, 9780, 10913},
            .info = {.numberLabel = {142, 1134},
                     .number = {1276, 1842},
                     .typeLabel = {3969, 1275},
                     .type = {5244, 1843},
                     .dateLabel = {8362, 1134},
                     .date = {9354, 1559}},
            .footer = {.warehouseLabel = {5811, 1134},
                       .warehouse = {6945, 1842},
                       .storekeeperLabel = {8929, 992},
                       .storekeeper = {9921, 992}},
        },
        {
            .name = "Ck_CcPcK_Rpt",
            .caption = "残 次 品 出 库 单",
            .title = "残 次 品 出 库 单",
            .nameHeading = "物品名称",
            .materialHeading = "材质",
            .receipt = false,
            .colour = true,
            .goodsType = true,
            .companyFill = CompanyFill::EveryPageHeader,
            .headerHeight = 2715,
            .titleTop = 992,
            .companyTop = 1559,
            .companyHeight = 425,
            .infoTop = 1984,
            .upperRule = 2268,
            .headingTop = 2409,
            .lowerRule = 2693,
            .detailHeight = 450,
            .footerHeight = 420,
            .footerTop = 142,
            .edges = {142, 2693, 5953, 6945, 7654, 8504, 9638, 10772},
            .info = {.numberLabel = {142, 1134},
                     .number = {1276, 1842},
                     .typeLabel = {3969, 1275},
                     .type = {5244, 1843},
                     .dateLabel = {8220, 1134},
                     .date = {9213, 1559}},
            .footer = {.warehouseLabel = {5669, 1134},
                       .warehouse = {6803, 1843},
                       .storekeeperLabel = {8787, 993},
                       .storekeeper = {9780, 992}},
        },
    };
    return all;
}

// Height of the number line's labels and fields and of the heading labels in the table's heading
// row.
constexpr int infoHeight = 284;
// Fields stand this far below the top of their detail row, clear of the rule under it.
constexpr int detailTextTop = 142;

// Label and field share one shape: the span gives left and width, the caller gives top and height,
// and every item gets the table text size in the given face. build replaces the font afterwards
// where it needs another.
Item label(const QString& name, const QString& caption, Span span, int top, int height, const QString& face,
           Align align = Align::Left) {
    return labelItem(name, caption, QRect(span.left, top, span.width, height), {face, tableTextSize}, align);
}

Item field(const QString& name, const QString& column, Span span, int top, int height, const QString& face,
           Align align = Align::Left) {
    return fieldItem(name, column, QRect(span.left, top, span.width, height), {face, tableTextSize}, align);
}

// One column of the lines table: its heading and the detail field under it.
struct Column {
    // heading and field are item names in the layout, reached by name later (L_CpMc's caption is
    // replaced at print, Label102 and Field55 narrowed); headingText is the printed caption and
    // data the row column the field shows.
    QString heading;
    QString headingText;
    QString field;
    QString data;
    Align align;
};

// Columns in print order; their count fixes how many edges the design needs. Colour without goods
// type gives six (name, size, material, colour, unit, quantity); both give seven; neither gives
// five.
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
    // Names count from 1: seven edges give prefixV1 to prefixV7. Each horizontal, prefixH1 onward,
    // runs from the first edge to the last at its own depth.
    for (int i = 0; i < edges.size(); ++i)
        items << lineItem(QStringLiteral("%1V%2").arg(prefix).arg(i + 1), edges.at(i), top, edges.at(i),
                          bottom);
    for (int i = 0; i < across.size(); ++i)
        items << lineItem(QStringLiteral("%1H%2").arg(prefix).arg(i + 1), edges.first(), across.at(i),
                          edges.last(), across.at(i));
}

// Reads the company name each time the hook runs, not when the layout is built, so a cached layout
// prints whatever name the context holds then.
void setCompanyName(report::FormatContext& context) {
    context.layout.setCaption(QStringLiteral("l_gsmc"), app::context().companyName);
}

Layout build(const Design& design) {
    Layout layout;
    layout.name = design.name;
    layout.previewCaption = design.caption;
    // Room below for a printer's edge; the table stands centred across A4 (set once it is built).
    layout.page.bottomMargin = 567;

    // A receipt prints its rkdh and rklx columns under 入库 captions; an issue prints ckdh and cklx
    // under 出库.
    const QString number = design.receipt ? "rkdh" : "ckdh";
    const QString type = design.receipt ? "rklx" : "cklx";
    const QString way = design.receipt ? "入库" : "出库";
    // The table span runs from the first edge to the last: 142 to 10205 in CK_CpRk_Rpt, a width of
    // 10063. The title and company name are centred across it.
    const Span table{design.edges.first(), design.edges.last() - design.edges.first()};
    const auto& info = design.info;

    layout.pageHeader = {"PageHeader", design.headerHeight, {}};
    QList<Item>& header = layout.pageHeader.items;
    header << label("L_BT", design.title, table, design.titleTop, 567, songFace, Align::Center);
    // The title's own font replaces the table text size the label helper gave it.
    header.last().font = {songFace, 21.75, true};
    // Left empty here; setCompanyName fills its caption at report start or at each page header, as
    // the design's companyFill chooses.
    header << label("l_gsmc", QString(), table, design.companyTop, design.companyHeight, songFace,
                    Align::Center);
    header.last().font = report::companyFont;
    header << label("Label94", way + "单号:", info.numberLabel, design.infoTop, infoHeight, songFace)
           << field("Field46", number, info.number, design.infoTop, infoHeight, songFace)
           << label("Label34", way + "类型:", info.typeLabel, design.infoTop, infoHeight, mingFace)
           << field("Field43", type, info.type, design.infoTop, infoHeight, mingFace)
           << label("Label86", way + "日期:", info.dateLabel, design.infoTop, infoHeight, songFace)
           << field("Field51", "djrq", info.date, design.infoTop, infoHeight, songFace, Align::Right);
    // header.last() is Field51 at this point, so only the date field is marked as date content.
    header.last().content = report::Item::Content::Date;

    layout.detail = {"Detail", design.detailHeight, {}};
    QList<Item>& detail = layout.detail.items;
    const QList<Column> tableColumns = columns(design);
    // Column i spans edges i and i+1, so its heading in the page header and its field in the
    // detail row share left and width. For example, CK_CpRk_Rpt's first column starts at 142 and
    // is 2693 − 142 = 2551 wide.
    for (int i = 0; i < tableColumns.size(); ++i) {
        const Column& column = tableColumns.at(i);
        const Span span{design.edges.at(i), design.edges.at(i + 1) - design.edges.at(i)};
        header << label(column.heading, column.headingText, span, design.headingTop, infoHeight, mingFace,
                        Align::Center);
        detail << field(column.field, column.data, span, detailTextTop, textLineHeight, songFace,
                        column.align);
    }
    // The header rules box the heading row, with a vertical at each edge from upperRule to
    // lowerRule and horizontals at both. Each detail row gets verticals down to rowRuleDepth and
    // one horizontal there, so successive rows stack into a grid under the heading.
    rule(header, "HeadRule", design.edges, design.upperRule, design.lowerRule,
         {design.upperRule, design.lowerRule});
    rule(detail, "RowRule", design.edges, 0, rowRuleDepth, {rowRuleDepth});

    report::Group document;
    // The group header takes no height; the group footer prints the warehouse and storekeeper
    // once, after the document's lines.
    document.header = {"GroupHeader1", 0, {}};
    document.footer = {"GroupFooter1", design.footerHeight, {}};
    const auto& footer = design.footer;
    document.footer.items
        << label("Label30", "仓库名称:", footer.warehouseLabel, design.footerTop, textLineHeight, mingFace)
        << field("Field20", "ckmc", footer.warehouse, design.footerTop, textLineHeight, mingFace)
        << label("Label99", "仓管员：", footer.storekeeperLabel, design.footerTop, textLineHeight, mingFace)
        << field("Field52", "cgy", footer.storekeeper, design.footerTop, textLineHeight, mingFace);
    layout.groups << document;
    layout.pageFooter = {"PageFooter", 0, {}};

    // Runs once every item exists and before centring, with spans in the same coordinates as the
    // edges. For example, CK_CpRk_Rpt's quantity column is 10205 − 8787 = 1418 wide; its heading
    // is narrowed to 1134 and its field to 1276.
    for (const Placed& placed : design.narrower) {
        QRect& rect = layout.item(placed.item)->rect;
        rect.setLeft(placed.span.left);
        rect.setWidth(placed.span.width);
    }

    layout.centreAcrossPaper();

    // A name set at report start holds for the whole print; CK_CpCk_Rpt and Ck_CcPcK_Rpt set it
    // again at every page header instead.
    if (design.companyFill == CompanyFill::ReportStart)
        layout.reportStart = setCompanyName;
    else
        layout.sectionFormat.insert("PageHeader", setCompanyName);
    return layout;
}

} // namespace

const report::Layout& documentLayout(const QString& name) {
    // All designs are built on the first call, and C++ initialises the static only once, even when
    // first calls come at the same time.
    static const QHash<QString, Layout> layouts = [] {
        QHash<QString, Layout> built;
        for (const Design& design : designs())
            built.insert(design.name, build(design));
        return built;
    }();
    // Names match exactly, case included, so "Ck_CpRk_Rpt" finds nothing and throws, while
    // "CK_CpRk_Rpt" is found.
    const auto found = layouts.constFind(name);
    if (found == layouts.constEnd())
        throw std::out_of_range(QStringLiteral("no document layout %1").arg(name).toStdString());
    // The reference points into the static table and stays valid for the program's life; a caller
    // that changes a layout works on a copy, as preparedLayout does.
    return *found;
}

} // namespace documents
