/*
 * Checks the paginator on a small fixture layout: a page header, one group whose header exists
 * only when a grouping column is given, a detail, and a page footer with a page-count field and a
 * per-page format callback. The tests cover page and group breaks, a print without rows, group
 * values that ignore case, text wrapping and height, a tall value pushing down what lies below,
 * printing a chosen page range to PDF, and mapping Chinese face names to installed fonts. Every
 * page position includes the 300 twips margin.
 */
#include "app/db/statements/recordset.h"
#include "app/report/fonts.h"
#include "app/report/paginator.h"
#include "app/report/painting.h"
#include "app/report/textblock.h"

#include <QFile>
#include <QFontMetrics>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// Every label and field is 2000 wide and 300 tall at the left edge; only its top varies.
Item label(const QString& name, int top, const QString& caption = QString()) {
    Item item;
    item.name = name;
    item.rect = QRect(0, top, 2000, 300);
    item.caption = caption;
    return item;
}

Item field(const QString& name, int top, const QString& column) {
    Item item = label(name, top);
    item.kind = Item::Kind::Field;
    item.column = column;
    return item;
}

// A small page: 2000 twips of body between a 1000 header and a 400 footer, room for five details.
Layout fixtureLayout(const QString& groupColumn) {
    Layout layout;
    layout.name = QStringLiteral("Fixture_Rpt");
    layout.page.paperWidth = 6000;
    layout.page.paperHeight = 4000;
    layout.pageHeader = {
        QStringLiteral("PageHeader"), 1000, {label("Title", 0, "清单"), field("Doc", 400, "doc")}};
    Group group;
    group.column = groupColumn;
    // Without a grouping column the header is 0 high and empty, so ungrouped layouts spend no
    // space on it.
    group.header = {QStringLiteral("GroupHeader1"), groupColumn.isEmpty() ? 0 : 200, {}};
    if (!groupColumn.isEmpty())
        group.header.items << field("GroupName", 0, groupColumn);
    // The footer is 300 high and shows doc, which bodyTexts records as end.
    group.footer = {QStringLiteral("GroupFooter1"), 300, {field("GroupEnd", 0, "doc")}};
    layout.groups << group;
    layout.detail = {QStringLiteral("Detail"), 400, {field("Name", 50, "name")}};
    Item count = field("PageCount", 0, QString());
    count.summary = Item::Summary::PageCount;
    layout.pageFooter = {QStringLiteral("PageFooter"), 400, {label("PageText", 0), count}};
    // The callback runs for the footer of each page and rewrites the caption of PageText from
    // context.pageNumber, so each page shows its own number.
    layout.sectionFormat.insert(QStringLiteral("PageFooter"), [](FormatContext& context) {
        context.layout.setCaption(QStringLiteral("PageText"),
                                  QStringLiteral("第 %1 页").arg(context.pageNumber));
    });
    return layout;
}

db::RecordSet fixtureRows(const QStringList& groups) {
    QList<QVariantList> rows;
    // Row i gets the name R(i+1), its category from the list and the doc D-1, so the list's length
    // is the row count.
    for (int i = 0; i < groups.size(); ++i)
        rows << QVariantList{QStringLiteral("R%1").arg(i + 1), groups.at(i), QStringLiteral("D-1")};
    return db::RecordSet({QStringLiteral("name"), QStringLiteral("cat"), QStringLiteral("doc")}, rows);
}

// Texts of the body controls of a page, top to bottom.
QStringList bodyTexts(const Page& page) {
    QStringList result;
    for (const PageItem& item : page.items) {
        // The group footer's own text is the doc value, so it is recorded as end to mark where the
        // group closed.
        if (item.name == "GroupName" || item.name == "Name")
            result << item.text;
        else if (item.name == "GroupEnd")
            result << "end";
    }
    return result;
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void pageFrameRepeatsOnEveryPage();
    void groupsOpenAndCloseWhereTheirValueChanges();
    void printWithoutRowsIsOnePageOfFurniture();
    void groupValuesCompareWithoutCase();
    void textWrapsAtWordsThenAnywhere_data();
    void textWrapsAtWordsThenAnywhere();
    void tallValueGrowsItsSectionAndMovesWhatLiesBelow();
    void printerPrintsOnlyTheChosenPages();
    void chineseFacesMapToInstalledFonts_data();
    void chineseFacesMapToInstalledFonts();
};

void TestReportEngine::pageFrameRepeatsOnEveryPage() {
    // Seven rows against room for five: five details on page one, and the other two plus the group
    // footer on page two.
    const PageSet pages = paginate(fixtureLayout(QString()), fixtureRows(QStringList(7, "A")));

    QCOMPARE(pages.pageSize(), QSize(6000, 4000));
    QCOMPARE(pages.pageCount(), 2);
    QCOMPARE(bodyTexts(pages.page(0)), (QStringList{"R1", "R2", "R3", "R4", "R5"}));
    QCOMPARE(bodyTexts(pages.page(1)), (QStringList{"R6", "R7", "end"}));
    for (int i = 0; i < 2; ++i) {
        const Page& page = pages.page(i);
        QCOMPARE(page.texts("Title"), QStringList{"清单"});
        QCOMPARE(page.texts("Doc"), QStringList{"D-1"});
        QCOMPARE(page.texts("PageText"), QStringList{QStringLiteral("第 %1 页").arg(i + 1)});
        QCOMPARE(page.texts("PageCount"), QStringList{"2"});
        // Margins of 300: the header at the top margin, the footer flush with the bottom margin.
        QCOMPARE(page.itemsNamed("Title").first()->rect.topLeft(), QPoint(300, 300));
        // 4000 - 300 - 400 = 3300, so the footer's bottom sits on the bottom margin.
        QCOMPARE(page.itemsNamed("PageText").first()->rect.top(), 4000 - 300 - 400);
    }
    // Details follow the header at the detail height.
    const QList<const PageItem*> details = pages.page(0).itemsNamed("Name");
    QCOMPARE(details.first()->rect.top(), 300 + 1000 + 50);
    // The fifth detail is at 300 + 1000 + 4 × 400 + 50 = 2950, and its section ends at 3300,
    // exactly where the footer starts.
    QCOMPARE(details.last()->rect.top(), 300 + 1000 + 4 * 400 + 50);
}

void TestReportEngine::groupsOpenAndCloseWhereTheirValueChanges() {
    // Of the 2000 body twips, header A 200, two details 800, footer 300, header B 200 and R3's 400
    // take 1900, leaving 100 for a 300 footer.
    const PageSet pages = paginate(fixtureLayout("cat"), fixtureRows({"A", "A", "B"}));

    // The last group footer does not fit on the first page and moves to a second one.
    QCOMPARE(pages.pageCount(), 2);
    QCOMPARE(bodyTexts(pages.page(0)), (QStringList{"A", "R1", "R2", "end", "B", "R3"}));
    QCOMPARE(bodyTexts(pages.page(1)), QStringList{"end"});
}

void TestReportEngine::printWithoutRowsIsOnePageOfFurniture() {
    const PageSet pages = paginate(fixtureLayout("cat"), fixtureRows({}));

    QCOMPARE(pages.pageCount(), 1);
    QCOMPARE(pages.page(0).texts("Title"), QStringList{"清单"});
    // With no row to read, the header field bound to doc is empty.
    QCOMPARE(pages.page(0).texts("Doc"), QStringList{""});
    QCOMPARE(pages.page(0).texts("PageCount"), QStringList{"1"});
    QVERIFY(bodyTexts(pages.page(0)).isEmpty());
}

void TestReportEngine::groupValuesCompareWithoutCase() {
    const PageSet sameCase = paginate(fixtureLayout("cat"), fixtureRows({"a", "a"}));
    const PageSet otherCase = paginate(fixtureLayout("cat"), fixtureRows({"a", "A"}));
    // If a and A made two groups, the second would bring an extra group footer and header, so
    // equal item counts mean a single group.
    QCOMPARE(otherCase.page(0).items.size(), sameCase.page(0).items.size());
}

void TestReportEngine::textWrapsAtWordsThenAnywhere_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // The box leaves 1000 twips inside its insets: eight Latin characters or four ideographs at 11.25 pt.
    QTest::newRow("fits") << "ABCD EFG" << QStringList{"ABCD EFG"};
    QTest::newRow("between words") << "ABCD EFGH IJKL" << QStringList{"ABCD", "EFGH", "IJKL"};
    // A word wider than the box breaks after every eighth character, and the last line takes the
    // remaining six.
    QTest::newRow("inside a long word")
        << "R0404190001R0404190001" << QStringList{"R0404190", "001R0404", "190001"};
    QTest::newRow("between ideographs")
        << QStringLiteral("实木书柜带玻璃门")
        << QStringList{QStringLiteral("实木书柜"), QStringLiteral("带玻璃门")};
    // The text's own CR LF pair is a break and appears in neither line.
    QTest::newRow("at its own breaks")
        << QStringLiteral("产品\r\n名称") << QStringList{QStringLiteral("产品"), QStringLiteral("名称")};
}

void TestReportEngine::textWrapsAtWordsThenAnywhere() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    const Font font{QStringLiteral("宋体"), 11.25};

    // 1030 is the 1000 inside width plus 30; the height is one lineHeight per line plus 30, so
    // three lines give 3 × lineHeight + 30, while empty text gives 0, not 30.
    QCOMPARE(wrappedLines(text, font, 1030), lines);
    QCOMPARE(textHeight(text, font, 1030), int(lines.size()) * lineHeight(font) + 30);
    QCOMPARE(textHeight(QString(), font, 1030), 0);
}

void TestReportEngine::tallValueGrowsItsSectionAndMovesWhatLiesBelow() {
    Layout layout = fixtureLayout(QString());
    Item below = label("Below", 350, "备注");
    Item rule;
    rule.kind = Item::Kind::Line;
    rule.name = "Rule";
    rule.rect = QRect(0, 400, 2000, 0);
    Item edge = rule;
    edge.name = "Edge";
    edge.rect = QRect(0, 0, 0, 400);
    layout.detail.items << below << rule << edge;
    const QString longName = QStringLiteral("实木书柜（加高加宽型）带玻璃门与三层抽屉");
    db::RecordSet rows = fixtureRows(QStringList(5, "A"));
    // Only the first row is replaced, with a name long enough to wrap inside the 2000-wide box.
    rows = db::RecordSet(rows.columns(),
                         {{longName, "A", "D-1"}, rows.row(1), rows.row(2), rows.row(3), rows.row(4)});

    const PageSet pages = paginate(layout, rows);

    const Item& name = layout.detail.items.first();
    // How far the box must grow: its wrapped height at the box width, less its laid-out height of
    // 300.
    const int grown = textHeight(longName, name.font, 2000) - 300;
    QVERIFY(wrappedLines(longName, name.font, 2000).size() >= 2);
    QVERIFY(grown > 0);
    const Page& page = pages.page(0);
    const int top = 300 + 1000;
    QCOMPARE(page.itemsNamed("Name").first()->rect, QRect(300, top + 50, 2000, 300 + grown));
    // What lies below the grown box moves down with it; the rule from the row's top stretches.
    QCOMPARE(page.itemsNamed("Below").first()->rect.top(), top + 350 + grown);
    QCOMPARE(page.itemsNamed("Rule").first()->line, QLine(300, top + 400 + grown, 2300, top + 400 + grown));
    QCOMPARE(page.itemsNamed("Edge").first()->line, QLine(300, top, 300, top + 400 + grown));
    // The second row starts 400 + grown below the first, because the detail height has grown by
    // the same amount.
    QCOMPARE(page.itemsNamed("Name").at(1)->rect.top(), top + 400 + grown + 50);
    // The grown row leaves room for four rows only; the fifth starts the next page.
    QCOMPARE(pages.pageCount(), 2);
    QCOMPARE(bodyTexts(pages.page(0)), (QStringList{longName, "R2", "R3", "R4"}));
    QCOMPARE(bodyTexts(pages.page(1)), (QStringList{"R5", "end"}));
}

void TestReportEngine::printerPrintsOnlyTheChosenPages() {
    const PageSet pages = paginate(fixtureLayout(QString()), fixtureRows(QStringList(7, "A")));
    QVERIFY(pages.pageCount() >= 2);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("range.pdf"));
    // Only the second of the pages is printed.
    printer.setFromTo(2, 2);
    QVERIFY(report::printPages(printer, pages));
    QFile pdf(dir.filePath("range.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    // The string /Type /Page also matches inside /Type /Pages, so the page tree entries are
    // subtracted to leave the count of page objects, here one.
    QCOMPARE(content.count("/Type /Page") - content.count("/Type /Pages"), 1);
}

void TestReportEngine::chineseFacesMapToInstalledFonts_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("expected");
    QTest::newRow("宋体") << QStringLiteral("宋体") << "AR PL UMing CN";
    QTest::newRow("細明體") << QStringLiteral("細明體") << "AR PL UMing CN";
    // A face that is not known falls back to the same family as the named Chinese faces.
    QTest::newRow("unknown") << "No Such Face"
                             << "AR PL UMing CN";
    QTest::newRow("installed Chinese face") << "Noto Sans CJK SC"
                                            << "Noto Sans CJK SC";
}

void TestReportEngine::chineseFacesMapToInstalledFonts() {
    QFETCH(QString, family);
    QFETCH(QString, expected);
    const QFont font = qtFont({family, 11.25, true});
    QCOMPARE(font.family(), expected);
    // 225 is 11.25 points times 20, the number of twips in a point.
    QCOMPARE(font.pixelSize(), 225);
    const QFontMetrics metrics(font);
    // Each character, simplified and traditional, must have a glyph in the chosen font; a matching
    // family name alone is not enough.
    for (const QChar c : QStringLiteral("产品入库单残次品細明體仓管员："))
        QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
