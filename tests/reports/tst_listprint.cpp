#include "app/db/recordset.h"
#include "app/report/pageset.h"
#include "reports/windows/listlayouts.h"
#include "reports/windows/listprint.h"
#include "tests/support/scriptedprompter.h"

#include <QtTest>

using reports::MovementList;

namespace {

// The heading captions of a layout, left to right.
QStringList headings(report::Layout layout) {
    QList<const report::Item*> labels;
    for (const report::Item& item : layout.pageHeader.items) {
        if (item.kind == report::Item::Kind::Label && item.rect.top() == 2268)
            labels << &item;
    }
    std::sort(labels.begin(), labels.end(),
              [](const report::Item* a, const report::Item* b) { return a->rect.left() < b->rect.left(); });
    QStringList captions;
    for (const report::Item* label : labels)
        captions << label->caption;
    return captions;
}

} // namespace

class TestListPrint : public QObject {
    Q_OBJECT
private slots:
    void designs_data();
    void designs();
    void movementPrintsSetEveryText_data();
    void movementPrintsSetEveryText();
    void defectiveDetailHeadsEachRunOfGoodsType();

private:
    report::PageSet printed(const reports::MovementKind& kind, MovementList list, const db::RecordSet& rows);
    ScriptedPrompter m_prompter;
};

void TestListPrint::designs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<int>("tableRight");
    QTest::addColumn<int>("pageTextLeft");
    QTest::addColumn<QString>("second");
    QTest::newRow("Ck_CpKc_TjB_Rpt") << "Ck_CpKc_TjB_Rpt"
                                     << QStringList{"产品名称", "规格尺寸", "木种",     "颜色", "单位",
                                                    "数量",     "库存上限", "库存下限", "示警"}
                                     << 10913 << 3543 << "cplb";
    QTest::newRow("Ck_BcP_KctJ_Rpt") << "Ck_BcP_KctJ_Rpt"
                                     << QStringList{"产品名称", "规格尺寸", "木种",     "单位",
                                                    "数量",     "库存上限", "库存下限", "示警"}
                                     << 10346 << 4252 << "cplb";
    QTest::newRow("Ck_CcP_KcTj_Rpt") << "Ck_CcP_KcTj_Rpt"
                                     << QStringList{"物品名称", "规格尺寸", "材质",    "颜色",
                                                    "单位",     "数量",     "物品类别"}
                                     << 10913 << 3827 << "cp_lx";
    QTest::newRow("CK_CprK_Hz_Rpt") << "CK_CprK_Hz_Rpt"
                                    << QStringList{"产品名称", "规格尺寸", "木种", "颜色", "单位", "数量"}
                                    << 10913 << 4535 << "cplb";
    QTest::newRow("Ck_BcPrK_Hz_Rpt") << "Ck_BcPrK_Hz_Rpt"
                                     << QStringList{"产品名称", "规格尺寸", "木种", "单位", "数量"} << 10913
                                     << 4535 << "cplb";
    QTest::newRow("Ck_CcPRk_HZ_Rpt") << "Ck_CcPRk_HZ_Rpt"
                                     << QStringList{"物品类别", "物品名称", "规格尺寸", "木种",
                                                    "颜色",     "单位",     "数量"}
                                     << 10913 << 4535 << "cp_lx";
    QTest::newRow("CK_CprK_xxTj_Rpt")
        << "CK_CprK_xxTj_Rpt"
        << QStringList{"登记日期", "入库单号", "产品名称", "规格尺寸", "木种", "颜色", "单位", "数量"}
        << 10913 << 4677 << "cplb";
    QTest::newRow("cK_BcprK_XXtj_Rpt")
        << "cK_BcprK_XXtj_Rpt"
        << QStringList{"登记日期", "入库单号", "产品名称", "规格尺寸", "木种", "单位", "数量"} << 10913
        << 4677 << "cplb";
    QTest::newRow("Ck_CcPrK_XXtJ_RpT")
        << "Ck_CcPrK_XXtJ_RpT" << QStringList{"登记日期", "入库单号", "物品类别", "物品名称", "规格尺寸",
                                              "木种",     "颜色",     "单位",     "数量"}
        << 10913 << 4677 << "cp_lx";
}

// Each layout's headings, the right edge of its table (where the print time ends) and its footer.
void TestListPrint::designs() {
    QFETCH(QString, name);
    QFETCH(QStringList, headings);
    QFETCH(int, tableRight);
    QFETCH(int, pageTextLeft);
    QFETCH(QString, second);
    report::Layout layout = reports::listLayout(name);
    QCOMPARE(::headings(layout), headings);
    QCOMPARE(layout.item("L_DATE")->rect.left() + layout.item("L_DATE")->rect.width(), tableRight);
    QCOMPARE(layout.item("L_cur_Page")->rect.left(), pageTextLeft);
    QCOMPARE(layout.groups.size(), 2);
    QCOMPARE(layout.groups.at(0).column, "ckmc");
    QCOMPARE(layout.groups.at(1).column, second);
}

report::PageSet TestListPrint::printed(const reports::MovementKind& kind, MovementList list,
                                       const db::RecordSet& rows) {
    report::PageSet pages;
    m_prompter.onPreview = [&](const QString&, const report::PageSet& shown) { pages = shown; };
    reports::printMovements(nullptr, kind, list, {QDate(2004, 4, 1), QDate(2004, 4, 19)}, rows);
    return pages;
}

void TestListPrint::movementPrintsSetEveryText_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("texts"); // title, name heading, material heading, number heading
    QTest::newRow("raw-material summary, then finished")
        << "Ck_yLrK_CxTjB"
        << "Ck_CpRk_CxTjB" << int(MovementList::Summary) << "产品入库汇总统计表"
        << QStringList{"自04-01-2004至04-19-2004 产品入库汇总统计表", "产品名称", "木种"};
    QTest::newRow("finished summary, then raw-material issues")
        << "Ck_CpRk_CxTjB"
        << "YY_yLcK_CxTjB" << int(MovementList::Summary) << "原材料出库汇总统计表"
        << QStringList{"自04-01-2004至04-19-2004 原材料出库汇总统计表", "原材料名称", "材质"};
    QTest::newRow("semi-finished issue summary, then receipts")
        << "YY_BcpcK_cxTjB"
        << "Ck_BcPrK_CxTjB" << int(MovementList::Summary) << "半成品入库汇总统计表"
        << QStringList{"自04-01-2004至04-19-2004 半成品入库汇总统计表", "产品名称", "材质"};
    QTest::newRow("defective issue summary")
        << "Ck_CcpRk_CxtJb"
        << "YY_CcPcK_CxTjB" << int(MovementList::Summary) << "残次品出库汇总统计表"
        << QStringList{"自04-01-2004至04-19-2004 残次品出库汇总统计表", "物品名称", "材质"};
    QTest::newRow("finished issue detail, then receipts")
        << "YY_CpCk_CxTjB"
        << "Ck_CpRk_CxTjB" << int(MovementList::Detail) << "产品入库详细统计表"
        << QStringList{"自04-01-2004至04-19-2004 产品入库详细统计表", "产品名称", "木种", "入库单号"};
    QTest::newRow("raw-material detail, then finished issues")
        << "Ck_yLrK_CxTjB"
        << "YY_CpCk_CxTjB" << int(MovementList::Detail) << "产品入库详细统计表"
        << QStringList{"自04-01-2004至04-19-2004 成品出库详细统计表", "产品名称", "木种", "出库单号"};
    QTest::newRow("semi-finished issue detail")
        << "Ck_BcPrK_CxTjB"
        << "YY_BcpcK_cxTjB" << int(MovementList::Detail) << "半成品出库详细统计表"
        << QStringList{"自04-01-2004至04-19-2004 半成品出库详细统计表", "产品名称", "材质", "出库单号"};
    QTest::newRow("defective issue detail")
        << "Ck_CcpRk_CxtJb"
        << "YY_CcPcK_CxTjB" << int(MovementList::Detail) << "残次品出库详细统计表"
        << QStringList{"自04-01-2004至04-19-2004 残次品出库详细统计表", "物品名称", "材质", "出库单号"};
}

// A print through a shared layout shows its own window's texts whatever printed before.
void TestListPrint::movementPrintsSetEveryText() {
    QFETCH(QString, before);
    QFETCH(QString, window);
    QFETCH(int, list);
    QFETCH(QString, caption);
    QFETCH(QStringList, texts);
    printed(*reports::movementKind(before), MovementList(list), {});
    m_prompter.previewCaptions.clear();
    const reports::MovementKind& kind = *reports::movementKind(window);
    const db::RecordSet row(
        {"djrq", kind.document->numberColumn(), "ckmc", "cplb", "cp_lx", "cpmc", "gg", "caizh", "yanse", "dw",
         "sl"},
        {{"2004/04/19", "N1", "成品仓库", "家具", "成品", "桌子", "1200", "松木", "本色", "件", 2}});
    const report::PageSet pages = printed(kind, MovementList(list), row);
    QCOMPARE(m_prompter.previewCaptions, QStringList{caption});
    const report::Page& page = pages.page(0);
    QCOMPARE(page.texts("L_BT"), QStringList{texts.at(0)});
    QCOMPARE(page.texts("L_CpMc"), QStringList{texts.at(1)});
    QCOMPARE(page.texts("L_caizh"), QStringList{texts.at(2)});
    if (MovementList(list) == MovementList::Detail) {
        const QString heading = reports::numberHeadingName(kind.detail.layout);
        QCOMPARE(page.texts(heading), QStringList{texts.at(3)});
        QCOMPARE(page.texts("F_KdH"), QStringList{"N1"});
    }
}

void TestListPrint::defectiveDetailHeadsEachRunOfGoodsType() {
    const QStringList columns{"djrq", "rkdh",  "ckmc",  "cplb", "cp_lx", "cpmc",
                              "gg",   "caizh", "yanse", "dw",   "sl"};
    const auto row = [](const char* category, const char* goodsType, const char* name) {
        return QVariantList{"2004/04/19", "Y1", "残品仓库", category, goodsType, name, "", "", "", "", 1};
    };
    const db::RecordSet rows(columns, {row("家具", "成品", "桌子"), row("家具", "半成品", "桌面"),
                                       row("灯具", "成品", "台灯"), row("灯具", "成品", "吊灯")});
    const report::PageSet pages =
        printed(*reports::movementKind("Ck_CcpRk_CxtJb"), MovementList::Detail, rows);
    QCOMPARE(pages.page(0).texts("Field57"), QStringList{"残品仓库"});
    QCOMPARE(pages.page(0).texts("Field58"), (QStringList{"成品", "半成品", "成品"}));
    QCOMPARE(pages.page(0).texts("Field61"), (QStringList{"家具", "家具", "灯具", "灯具"}));
}

QTEST_MAIN(TestListPrint)
#include "tst_listprint.moc"
