// Times the report engine on long lists: pagination into pages, then writing them as PDF. A list of
// the catalogue's shape (page furniture, one group per category, seven columns, ruled rows).

#include "app/db/statements/recordset.h"
#include "app/report/paginator.h"
#include "app/report/painting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace report;

namespace {

// Every item is 283 high. The font family defaults to 宋体 and the size to 11.25 unless size is
// given.
Item text(Item::Kind kind, const QString& name, int left, int top, int width, Align align,
          double size = 11.25) {
    Item item;
    item.kind = kind;
    item.name = name;
    item.rect = QRect(left, top, width, 283);
    item.font = {QStringLiteral("宋体"), size};
    item.align = align;
    return item;
}

Item line(int x1, int y1, int x2, int y2) {
    Item item;
    item.kind = Item::Kind::Line;
    // The rect spans from one endpoint to the other. A vertical rule has width 0: line(142, 2126,
    // 142, 2551) gives QRect(142, 2126, 0, 425).
    item.rect = QRect(x1, y1, x2 - x1, y2 - y1);
    return item;
}

Layout listLayout() {
    // Eight edges bound seven columns, and column i runs from edges[i] to edges[i+1]. The first
    // runs 142 to 2126, a width of 1984, and each edge also draws a vertical rule.
    const QList<int> edges{142, 2126, 5669, 6803, 7654, 8362, 9638, 10913};
    const QStringList headings{"产品名称", "规格尺寸", "木种", "颜色", "单位", "库存上限", "库存下限"};
    const QStringList columns{"cpmc", "gg", "caizh", "yanse", "dw", "kcsx", "kcxx"};

    Layout layout;
    layout.name = QStringLiteral("Bench_Rpt");
    // The page header is 2580 high. It holds the title, two captions filled in per page, and the
    // heading band between the rules at 2126 and 2551.
    layout.pageHeader = {"PageHeader", 2580, {}};
    Item title = text(Item::Kind::Label, "L_BT", 142, 850, 10771, Align::Center, 18);
    title.caption = QStringLiteral("产 品 资 料 统 计 表");
    title.font.bold = true;
    layout.pageHeader.items << title << text(Item::Kind::Label, "l_gsmc", 142, 1417, 10771, Align::Center, 12)
                            << text(Item::Kind::Label, "L_DATE", 7228, 1843, 3685, Align::Right, 9.75);
    // A detail row is 435 high and carries only its bottom rule at 425, so stacked rows share
    // their rules.
    layout.detail = {"Detail", 435, {}};
    for (int i = 0; i < headings.size(); ++i) {
        Item heading =
            text(Item::Kind::Label, "Heading", edges[i], 2268, edges[i + 1] - edges[i], Align::Center);
        heading.caption = headings[i];
        // The headings use their own font family, overriding the one text() sets.
        heading.font.family = QStringLiteral("細明體");
        layout.pageHeader.items << heading;
        Item field = text(Item::Kind::Field, "Field", edges[i], 0, edges[i + 1] - edges[i], Align::Center);
        field.column = columns[i];
        layout.detail.items << field;
    }
    for (int edge : edges) {
        layout.pageHeader.items << line(edge, 2126, edge, 2551);
        layout.detail.items << line(edge, 0, edge, 425);
    }
    // These are the top and bottom rules of the heading band; the vertical rules above close its
    // sides.
    layout.pageHeader.items << line(142, 2126, 10913, 2126) << line(142, 2551, 10913, 2551);
    layout.detail.items << line(142, 425, 10913, 425);

    Group category;
    // Rows are grouped on cplb, which catalogue changes every 200 rows. Each category therefore
    // gets a header row, while its footer takes no height.
    category.column = QStringLiteral("cplb");
    category.header = {"GroupHeader1", 330, {text(Item::Kind::Field, "Field58", 142, 0, 3401, Align::Left)}};
    category.header.items.first().column = QStringLiteral("cplb");
    category.footer = {"GroupFooter1", 0, {}};
    layout.groups << category;

    Item count = text(Item::Kind::Field, "Field48", 6520, 0, 425, Align::Left, 9.75);
    // This field is filled by the PageCount summary rather than from a column.
    count.summary = Item::Summary::PageCount;
    layout.pageFooter = {"PageFooter",
                         360,
                         {text(Item::Kind::Label, "L_cur_Page", 4677, 0, 1276, Align::Center, 9.75), count}};
    // These callbacks run as each section is formatted, setting captions through context.layout.
    layout.sectionFormat.insert("PageHeader", [](FormatContext& context) {
        context.layout.setCaption("l_gsmc", QStringLiteral("兴达木业有限公司"));
        context.layout.setCaption("L_DATE", QStringLiteral("统计打印时间:04-19-2004  14:05:09"));
    });
    layout.sectionFormat.insert("PageFooter", [](FormatContext& context) {
        // The caption carries the current page number, so page 3 reads 第 3 页.
        context.layout.setCaption("L_cur_Page", QStringLiteral("第 %1 页").arg(context.pageNumber));
    });
    return layout;
}

db::RecordSet catalogue(int rows) {
    QList<QVariantList> data;
    data.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        // Every 200 rows form one category, and the sizes cycle through 50 widths from 800 to 849.
        data << QVariantList{QStringLiteral("类别%1").arg(i / 200),
                             QStringLiteral("实木书柜%1").arg(i),
                             QStringLiteral("%1*400*1800").arg(800 + i % 50),
                             QStringLiteral("橡木"),
                             QStringLiteral("胡桃色"),
                             QStringLiteral("件"),
                             100,
                             10};
    }
    // The column names follow the order of each row's values, with cplb first.
    return db::RecordSet({"cplb", "cpmc", "gg", "caizh", "yanse", "dw", "kcsx", "kcxx"}, data);
}

void run(const Layout& layout, int rows, const QString& folder) {
    const db::RecordSet data = catalogue(rows);
    QElapsedTimer timer;
    timer.start();
    const PageSet pages = paginate(layout, data);
    // restart() returns the pagination time and starts the clock again, so written measures only
    // the PDF.
    const qint64 paginated = timer.restart();
    const QString fileName = QStringLiteral("%1/bench-%2.pdf").arg(folder).arg(rows);
    // If the PDF cannot be written, the failure is printed and no timing line appears for that
    // size.
    if (!writePdf(pages, fileName)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
        return;
    }
    const qint64 written = timer.elapsed();
    // The file size is rounded down to whole KiB.
    std::printf("%6d rows  %5d pages  paginate %6lld ms  pdf %6lld ms  total %6lld ms  %8lld KiB\n", rows,
                pages.pageCount(), paginated, written, paginated + written,
                QFileInfo(fileName).size() / 1024);
}

} // namespace

int main(int argc, char** argv) {
    // It draws into PDF files only; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QTemporaryDir dir;
    // A folder given as the first argument keeps the PDFs. Otherwise they go into dir, which is
    // removed when main returns.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.path();
    const Layout layout = listLayout();
    // About 30 rows and a category row or two to a page: 100 and 1,000 pages.
    for (int rows : {2984, 29840})
        run(layout, rows, folder);
    return 0;
}
