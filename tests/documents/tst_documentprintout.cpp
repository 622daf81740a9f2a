/*
 * Paginates every document layout with hand-made record sets instead of a database and checks what
 * would be painted. Each text must stay inside its box and clear of every rule. The outermost
 * items must stand centred on the paper. A long value must wrap and push its row's rules and the
 * next row down. A written PDF must give back every printed character through pdftotext.
 * initTestCase sets the company name once for the whole run, so its full-width brackets appear on
 * every page.
 */
#include "app/appcontext.h"
#include "app/db/statements/recordset.h"
#include "app/report/fonts.h"
#include "app/report/pageset.h"
#include "app/report/paginator.h"
#include "app/report/painting.h"
#include "app/report/textblock.h"
#include "documents/windows/documentlayouts.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using report::PageItem;

namespace {

// Shared as test data by textsStayInTheirBoxes and layoutStandsCentredOnThePaper.
const QStringList layoutNames{"CK_CpRk_Rpt",  "CK_CpCk_Rpt",  "Ck_BCpRk_Rpt",
                              "Ck_BcPcK_Rpt", "Ck_CcPrK_Rpt", "Ck_CcPcK_Rpt"};

struct Line {
    QString name;
    QString size;
    // The PDF test gives no quantity, so this default is the 12.5 it looks for.
    QString quantity = QStringLiteral("12.5");
};

// The print query's result for one document: its header values beside each line, under both number
// and type columns so that receipt and issue layouts read the same rows.
db::RecordSet documentRows(const QList<Line>& lines, const QString& number = QStringLiteral("R0404190001")) {
    // The values pushed for each line follow this order column for column. Number and type appear
    // twice so that a receipt layout and an issue layout both find their fields.
    const QStringList columns{"rkdh", "ckdh", "rklx",  "cklx",  "djrq", "ckmc", "cgy",
                              "cpmc", "gg",   "caizh", "yanse", "dw",   "sl",   "cp_lx"};
    QList<QVariantList> rows;
    for (const Line& line : lines) {
        rows << QVariantList{number,
                             number,
                             QStringLiteral("生产入库"),
                             QStringLiteral("生产出库"),
                             QStringLiteral("2004-04-19"),
                             QStringLiteral("成品仓库"),
                             QStringLiteral("张三"),
                             line.name,
                             line.size,
                             QStringLiteral("松木"),
                             QStringLiteral("胡桃色"),
                             QStringLiteral("件"),
                             line.quantity,
                             QStringLiteral("半成品")};
    }
    return db::RecordSet(columns, rows);
}

// Descenders, brackets and full-width punctuation: what is cut first when a box is too low.
QList<Line> everydayLines() {
    return {{QStringLiteral("书柜(jpg)"), QStringLiteral("1200*600[gy]"), "3"},
            {QStringLiteral("衣柜（大）"), QStringLiteral("φ40，qj"), "2.5"}};
}

QRectF segment(const PageItem& rule) {
    // normalized gives a rule drawn right to left or bottom up a positive size; a straight rule
    // yields a rect of zero height or width, which the caller widens.
    return QRectF(QPointF(rule.line.p1()), QPointF(rule.line.p2())).normalized();
}

// Every text of the page, as painted, stays inside its box, and no rule of the page crosses or
// touches its glyphs (a rule is drawn 15 twips wide about its line).
void verifyTextsStayInTheirBoxes(const report::Page& page) {
    QList<QRectF> rules;
    for (const PageItem& item : page.items) {
        // Half of the 15 twip width on each side, so the rect covers the painted stroke.
        if (item.kind == PageItem::Kind::Line)
            rules << segment(item).adjusted(-7.5, -7.5, 7.5, 7.5);
    }
    for (const PageItem& item : page.items) {
        // Rules and empty texts have no glyphs to check.
        if (item.kind != PageItem::Kind::Text || item.text.isEmpty())
            continue;
        const QFontMetricsF metrics(report::qtFont(item.font));
        for (const report::TextLine& line :
             report::placedLines(item.text, item.font, item.rect, item.align)) {
            // tightBoundingRect is measured from the baseline origin, so moving it to the line's
            // baseline gives the ink on the page.
            const QRectF ink = metrics.tightBoundingRect(line.text).translated(line.baseline);
            const QString where = QStringLiteral("%1 \"%2\"").arg(item.name, line.text);
            QVERIFY2(QRectF(item.rect).contains(ink), qPrintable(where + " leaves its box"));
            for (const QRectF& rule : rules)
                QVERIFY2(!rule.intersects(ink), qPrintable(where + " meets a rule"));
        }
    }
}

QString pdfText(const QString& fileName) {
    // Returns an empty string when the tool is absent, fails, or runs past 30 seconds, and callers
    // treat empty as failure.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return QString();
    QProcess process;
    // "-" sends the text to standard output, which is read back as UTF-8.
    process.start(pdftotext,
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fileName, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestDocumentPrintOut : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void textsStayInTheirBoxes_data();
    void textsStayInTheirBoxes();
    // Runs over the same six layouts.
    void layoutStandsCentredOnThePaper_data() { textsStayInTheirBoxes_data(); }
    void layoutStandsCentredOnThePaper();
    void longValueWrapsAndItsRowGrows();
    void pdfTextLayerHoldsThePrintedCharacters();
};

void TestDocumentPrintOut::initTestCase() {
    app::context().companyName = QStringLiteral("兴达木业有限公司（广州）");
}

void TestDocumentPrintOut::textsStayInTheirBoxes_data() {
    QTest::addColumn<QString>("layout");
    for (const QString& name : layoutNames)
        QTest::newRow(qPrintable(name)) << name;
}

void TestDocumentPrintOut::textsStayInTheirBoxes() {
    QFETCH(QString, layout);
    const report::Layout& design = documents::documentLayout(layout);

    const report::PageSet pages = report::paginate(design, documentRows(everydayLines()));

    QCOMPARE(pages.pageCount(), 1);
    verifyTextsStayInTheirBoxes(pages.page(0));
    // Every caption and every everyday value fits its box as designed: no section had to grow.
    const QList<const PageItem*> names = pages.page(0).itemsNamed("Field25");
    QCOMPARE(names.size(), 2);
    // Consecutive rows stand exactly one designed detail height apart, so neither row grew.
    QCOMPARE(names.at(1)->rect.top() - names.at(0)->rect.top(), design.detail.height);
    QCOMPARE(pages.page(0).itemsNamed("L_BT").first()->rect.height(), 567);
    for (const PageItem& item : pages.page(0).items) {
        // A text that wrapped to a second line would have made its section grow.
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
            QVERIFY2(report::wrappedLines(item.text, item.font, item.rect.width()).size() == 1,
                     qPrintable(item.name + " wraps"));
    }
}

void TestDocumentPrintOut::layoutStandsCentredOnThePaper() {
    QFETCH(QString, layout);

    const report::PageSet pages =
        report::paginate(documents::documentLayout(layout), documentRows(everydayLines()));

    // Starts from the two opposite extremes, so the first item narrows both bounds.
    int left = pages.pageSize().width();
    int right = 0;
    for (const PageItem& item : pages.page(0).items) {
        const QRect extent = item.kind == PageItem::Kind::Line
                                 ? QRect(item.line.p1(), item.line.p2()).normalized()
                                 : item.rect;
        left = qMin(left, extent.left());
        // left + width, not QRect::right(), which stops one short of the edge.
        right = qMax(right, extent.left() + extent.width());
    }
    // A tolerance of one twip allows for an odd leftover split between the two margins.
    QVERIFY2(qAbs(left - (pages.pageSize().width() - right)) <= 1,
             qPrintable(QStringLiteral("%1 to the left, %2 to the right")
                            .arg(left)
                            .arg(pages.pageSize().width() - right)));
}

void TestDocumentPrintOut::longValueWrapsAndItsRowGrows() {
    const report::Layout& design = documents::documentLayout("CK_CpRk_Rpt");
    // Too long for the size column's 3260 twips, so it must wrap.
    const QString longSize = QStringLiteral("1200*800*750mm（加厚型带抽屉胡桃木色贴面实木封边）");
    const report::Font detailFont = design.detail.items.first().font;

    const report::PageSet pages =
        report::paginate(design, documentRows({{"A", longSize}, {"B", QStringLiteral("1")}}));

    const report::Page& page = pages.page(0);
    verifyTextsStayInTheirBoxes(page);
    // The size is printed whole, over several lines of its column.
    const PageItem* size = page.itemsNamed("Field27").first();
    QCOMPARE(size->text, longSize);
    const QStringList lines = report::wrappedLines(size->text, size->font, size->rect.width());
    QVERIFY(lines.size() >= 2);
    // Joined back, the wrapped lines give the whole value, so nothing is cut or dropped.
    QCOMPARE(lines.join(QString()), longSize);
    QCOMPARE(size->rect.width(), 3260);
    // The first row grows by the extra lines; its rules follow and the second row comes below it.
    const int grown = report::textHeight(longSize, detailFont, 3260) - 283;
    QVERIFY(grown > 0);
    QCOMPARE(size->rect.height(), 283 + grown);
    // The size box stands 142 below the top of its detail row.
    const int rowTop = size->rect.top() - 142;
    QCOMPARE(page.itemsNamed("RowRuleH1").first()->line.y1(), rowTop + 425 + grown);
    // Only the first row's vertical rule lengthens; the second row keeps 425.
    QCOMPARE(page.itemsNamed("RowRuleV1").at(0)->line.dy(), 425 + grown);
    QCOMPARE(page.itemsNamed("RowRuleV1").at(1)->line.dy(), 425);
    // The second row starts below the grown first row.
    QCOMPARE(page.itemsNamed("Field25").at(1)->rect.top(), rowTop + 435 + grown + 142);
    // Fields beside the long value keep their place.
    QCOMPARE(page.itemsNamed("Field25").first()->rect.top(), size->rect.top());
}

void TestDocumentPrintOut::pdfTextLayerHoldsThePrintedCharacters() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test fails rather than skips when the tool is missing.
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext is missing: install poppler-utils (./dev.sh does)");
    const report::PageSet pages =
        report::paginate(documents::documentLayout("CK_CpRk_Rpt"),
                         documentRows({{QStringLiteral("书柜"), QStringLiteral("1200*600")},
                                       {QStringLiteral("日式衣柜"), QStringLiteral("尺寸B")}}));
    // The directory and the PDF inside it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("产品入库单_打印.pdf"));

    // writePdf reports failure through its return value, checked before any text is read.
    QVERIFY(report::writePdf(pages, fileName, QStringLiteral("产品入库单_打印")));

    const QString text = pdfText(fileName);
    QVERIFY2(!text.isEmpty(), "pdftotext read no text");
    // As printed, character for character: no Kangxi radicals in place of 入 木 日 色 生 尺.
    for (const QString& printed : {QStringLiteral("入库单号: R0404190001"),
                                   QStringLiteral("入库"),
                                   QStringLiteral("产 品 入 库 单"),
                                   QStringLiteral("兴达木业有限公司（广州）"),
                                   QStringLiteral("生产入库"),
                                   QStringLiteral("入库日期:"),
                                   QStringLiteral("04-19-2004"),
                                   QStringLiteral("规格尺寸"),
                                   QStringLiteral("木种"),
                                   QStringLiteral("颜色"),
                                   QStringLiteral("书柜"),
                                   QStringLiteral("1200*600"),
                                   QStringLiteral("日式衣柜"),
                                   QStringLiteral("尺寸B"),
                                   QStringLiteral("松木"),
                                   QStringLiteral("胡桃色"),
                                   QStringLiteral("12.5"),
                                   QStringLiteral("仓库名称:"),
                                   QStringLiteral("成品仓库"),
                                   QStringLiteral("仓管员："),
                                   QStringLiteral("张三")})
        QVERIFY2(text.contains(printed), qPrintable(printed + " is not in the PDF's text:\n" + text));
    // Every text item must come back whole; an empty text passes trivially, because contains is
    // true for an empty string.
    for (const PageItem& item : pages.page(0).items) {
        if (item.kind == PageItem::Kind::Text)
            QVERIFY2(text.contains(item.text),
                     qPrintable(item.name + " is not in the PDF's text: " + item.text));
    }
}

QTEST_MAIN(TestDocumentPrintOut)
#include "tst_documentprintout.moc"
