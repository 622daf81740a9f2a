/*
 * Checks the list page frame. A layout built from a default ListFrame, two columns and a category
 * group is paginated over generated rows, and each page must carry the title, company, operator,
 * print time, page number and page total, with ruled heading and rows, at the layout's positions
 * plus the 300 twips margin. init sets the context names before each test. The later tests show
 * that those names are read when paginate runs, not when the layout is built.
 */
#include "app/appcontext.h"
#include "app/db/statements/recordset.h"
#include "app/report/listpageframe.h"
#include "app/report/paginator.h"
#include "tests/support/scriptedprompter.h"

#include <QtTest>

using namespace report;

namespace {

// A clock that moves on a second each time it is read, so every page header shows its own moment.
class TickingPrompter : public ScriptedPrompter {
public:
    // Returns the current reading and then advances it, so the first read gets the starting time
    // and each later read is one second on; the expected texts show 14:05:09 on the first page and
    // 14:05:10 on the second.
    QDateTime now() override {
        const QDateTime moment = clock;
        clock = clock.addSecs(1);
        return moment;
    }
};

const ListFrame frame{};

Layout frameLayout() {
    Layout layout;
    layout.name = QStringLiteral("Frame_Rpt");
    layout.detail = {QStringLiteral("Detail"), 435, {}};
    addListPageFrame(layout, frame);
    // The two numbers of each column are its edges: 142, 2126 and 10913 in the layout become the
    // rules at 442, 2426 and 11213 on the page once the 300 margin is added.
    addListColumns(layout, frame,
                   {{"L_CpMc", "产品名称", "Field25", "cpmc", 142, 2126, Align::Left},
                    {"Label68", "规格尺寸", "Field27", "gg", 2126, 10913, Align::Left}});
    // A category row 330 high opens each new value of cplb, so the first detail sits 330 below the
    // first category row.
    layout.groups << listGroup(frame, ListGroupRow::Category, 1, 330, {"Field58", "cplb", 142, 3401});
    layout.setCaption(QStringLiteral("L_BT"), QStringLiteral("清 单"));
    return layout;
}

// Ten consecutive rows share a category, so 40 rows give four categories, 类0 to 类3.
db::RecordSet rows(int count) {
    QList<QVariantList> values;
    for (int i = 0; i < count; ++i)
        values << QVariantList{QStringLiteral("类%1").arg(i / 10), QStringLiteral("品%1").arg(i), "1*2"};
    return db::RecordSet({"cplb", "cpmc", "gg"}, values);
}

bool hasRule(const Page& page, QLine line) {
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Kind::Line && item.line == line)
            return true;
    }
    return false;
}

} // namespace

class TestListPageFrame : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, and is needed because emptyValuesLeaveLabelsEmpty clears
    // both names and laterPrintShowsCurrentValues replaces the company.
    void init() {
        app::context().companyName = QStringLiteral("木器厂");
        app::context().operatorName = QStringLiteral("张三");
    }

    void everyPageCarriesTheFrame() {
        TickingPrompter prompter;
        const PageSet pages = paginate(frameLayout(), rows(40));

        QCOMPARE(pages.pageCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const Page& page = pages.page(i);
            QCOMPARE(page.texts("L_BT"), QStringList{"清 单"});
            QCOMPARE(page.texts("l_gsmc"), QStringList{"木器厂"});
            QCOMPARE(page.texts("Label104"), QStringList{"制表:"});
            QCOMPARE(page.texts("L_Zb"), QStringList{"张三"});
            // The clock is read as each page header is laid out.
            QCOMPARE(page.texts("L_DATE"),
                     QStringList{
                         QStringLiteral("统计打印时间:04-19-2004  14:05:%1").arg(9 + i, 2, 10, QChar('0'))});
            QCOMPARE(page.texts("L_cur_Page"), QStringList{QStringLiteral("第 %1 页").arg(i + 1)});
            QCOMPARE(page.texts("Label105"), QStringList{"共计："});
            // The total reads 2 on the first page as well, so it can only be filled in once every
            // page has been laid out.
            QCOMPARE(page.texts("Field48"), QStringList{"2"});
            QCOMPARE(page.texts("Label113"), QStringList{"页"});
            QCOMPARE(page.texts("L_CpMc"), QStringList{"产品名称"});

            // Positions are the layout's plus the 300 twips margins.
            QCOMPARE(page.itemsNamed("L_BT").first()->rect, QRect(442, 1150, 10771, 567));
            QCOMPARE(page.itemsNamed("L_DATE").first()->rect, QRect(7528, 2143, 3685, 283));
            QCOMPARE(page.itemsNamed("L_cur_Page").first()->rect.topLeft(), QPoint(4977, 16838 - 300 - 360));
            QCOMPARE(page.itemsNamed("Field48").first()->rect.left(), 4977 + 1843);
            QCOMPARE(page.itemsNamed("Label113").first()->rect.left(), 4977 + 2268);
            // The heading row is ruled across and at the table's edges and every column boundary.
            QVERIFY(hasRule(page, QLine(442, 2426, 11213, 2426)));
            // The two horizontal rules are 425 apart, and the same 425 separates a detail's top
            // from the rule under it.
            QVERIFY(hasRule(page, QLine(442, 2851, 11213, 2851)));
            for (int x : {442, 2426, 11213})
                QVERIFY(hasRule(page, QLine(x, 2426, x, 2851)));
        }
        // Rows start under the header, each ruled underneath; a category row opens each category.
        const Page& first = pages.page(0);
        QCOMPARE(first.itemsNamed("Field58").first()->text, QStringLiteral("类0"));
        // The body starts 2580 below the layout's top, shifted by the 300 margin, and the category
        // row comes first in it.
        QCOMPARE(first.itemsNamed("Field58").first()->rect.top(), 300 + 2580);
        QCOMPARE(first.itemsNamed("Field25").first()->rect.top(), 300 + 2580 + 330);
        QVERIFY(hasRule(first, QLine(442, 300 + 2580 + 330 + 425, 11213, 300 + 2580 + 330 + 425)));
        // Counted across both pages, every row appears once: none is dropped or repeated at the
        // break.
        QCOMPARE(first.texts("Field25").size() + pages.page(1).texts("Field25").size(), 40);
    }

    void laterPrintShowsCurrentValues() {
        ScriptedPrompter prompter;
        const Layout layout = frameLayout();
        paginate(layout, rows(1));
        app::context().companyName = QStringLiteral("新木器厂");
        const PageSet pages = paginate(layout, rows(1));
        QCOMPARE(pages.pageCount(), 1);
        QCOMPARE(pages.page(0).texts("l_gsmc"), QStringList{"新木器厂"});
        QCOMPARE(pages.page(0).texts("L_cur_Page"), QStringList{"第 1 页"});
        QCOMPARE(pages.page(0).texts("Field48"), QStringList{"1"});
    }

    void emptyValuesLeaveLabelsEmpty() {
        ScriptedPrompter prompter;
        app::context().companyName.clear();
        app::context().operatorName.clear();
        const PageSet pages = paginate(frameLayout(), rows(0));
        // An empty name gives an item with empty text rather than no item, so texts returns one
        // empty string.
        QCOMPARE(pages.page(0).texts("l_gsmc"), QStringList{""});
        QCOMPARE(pages.page(0).texts("L_Zb"), QStringList{""});
        QCOMPARE(pages.page(0).texts("Field48"), QStringList{"1"});
    }

    void printTimeHasTwoDigitsEverywhere_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        // The rows cover single-digit months, days, hours and seconds, which must be zero-padded,
        // and the last second of a year; the order is month-day-year with two spaces before the
        // time.
        QTest::newRow("april afternoon")
            << QDateTime(QDate(2004, 4, 19), QTime(14, 5, 9)) << "统计打印时间:04-19-2004  14:05:09";
        QTest::newRow("january morning")
            << QDateTime(QDate(2005, 1, 3), QTime(9, 0, 1)) << "统计打印时间:01-03-2005  09:00:01";
        QTest::newRow("last second") << QDateTime(QDate(2004, 12, 31), QTime(23, 59, 59))
                                     << "统计打印时间:12-31-2004  23:59:59";
    }

    void printTimeHasTwoDigitsEverywhere() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(listPrintTimeText(moment), expected);
    }

    void shorterFooterStep() {
        // Only addListPageFrame runs, with no paginate, so positions are the layout's own, without
        // the margin: Label105 lands at 3827 + 1275 = 5102.
        Layout layout;
        ListFrame narrow;
        narrow.footerStep = 1275;
        narrow.pageTextLeft = 3827;
        addListPageFrame(layout, narrow);
        QCOMPARE(layout.item("Label105")->rect.left(), 3827 + 1275);
        QCOMPARE(layout.item("Field48")->rect.left(), 3827 + 1842);
        QCOMPARE(layout.item("Label113")->rect.left(), 3827 + 2267);
    }
};

QTEST_MAIN(TestListPageFrame)
#include "tst_listpageframe.moc"
