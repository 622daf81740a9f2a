// The catalogue rules through the entry unit alone, without a window: copy, stamping, confirm, cancel
// and delete, and what each leaves stored.
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/entryjournal.h"
#include "app/db/statements/sql.h"
#include "masterdata/catalogueentry.h"
#include "masterdata/cataloguekind.h"
#include "tests/masterdata/masterdatafixture.h"
#include "tests/support/readrefusal.h"

#include <QtTest>
#include <functional>

using masterdata::CatalogueEntry;
using Sequence = std::function<void(CatalogueEntry&)>;
Q_DECLARE_METATYPE(Sequence)

namespace {

// A line typed into the entry's grid: its size, stamped as the grid stamps it.
void typeLine(CatalogueEntry& e, const QString& size) {
    e.lines()->addNew();
    e.lines()->setValue("gg", size);
    e.stampLine(e.lines()->currentRow());
}

} // namespace

class TestCatalogueEntry : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_f = new MasterDataFixture;
        m_entry = new CatalogueEntry(*masterdata::catalogueKind("yy_cpbj"));
        m_entry->listItems();
    }
    void cleanup() {
        delete m_entry;
        delete m_f;
    }

    void sequences_data();
    void sequences();
    void valueLists();
    void startUpDeletesWhatANewItemLeft_data();
    void startUpDeletesWhatANewItemLeft();

private:
    MasterDataFixture* m_f = nullptr;
    CatalogueEntry* m_entry = nullptr;
};

void TestCatalogueEntry::sequences_data() {
    QTest::addColumn<Sequence>("steps");
    QTest::addColumn<int>("items");
    QTest::addColumn<QStringList>("lines"); // code, class, name and size of each, in the order stored
    QTest::addColumn<QString>("code");      // the current item's

    const QStringList stored{"P0001|桌类|Table|120*80", "P0001|桌类|Table|90*60", "P0002|椅类|Chair|45*45"};

    QTest::newRow("a new item's lines carry the class and name shown when their size was written")
        << Sequence([](CatalogueEntry& e) {
               e.addItem();
               QCOMPARE(e.code(), QStringLiteral("P0003"));
               typeLine(e, "0*0"); // before class and name
               e.items()->setValue("cplb", " 柜类 ");
               e.items()->setValue("cpmc", "Cabinet");
               typeLine(e, "1*1");
               e.items()->setValue("cpmc", "Cupboard"); // renamed after the line was typed
               e.confirmItem();
               QCOMPARE(e.open(), CatalogueEntry::Open::None);
               // A remark left untouched is stored empty.
               QCOMPARE(queryRows("SELECT cplb, cpmc, beizhu FROM yy_bzdj WHERE cpbh = 'P0003'"),
                        QStringList{" 柜类 |Cupboard|"});
           })
        << 3 << stored + QStringList{"P0003|||0*0", "P0003|柜类|Cabinet|1*1"} << "P0003";
    QTest::newRow("cancel of a new item deletes the lines typed for it") << Sequence([](CatalogueEntry& e) {
        e.addItem();
        typeLine(e, "1*1");
        typeLine(e, "2*2"); // the first line is written on leaving it
        QCOMPARE(MasterDataFixture::count("SELECT * FROM yy_bzdj_b WHERE cpbh = 'P0003'"), 1);
        e.cancelItem();
    }) << 2 << stored << "P0001";
    // The copied lines are stored with the new code as the copy begins, before any line typed during it;
    // they keep the source's name, a line typed during the copy takes the new one.
    QTest::newRow("a copy renamed before its confirm")
        << Sequence([](CatalogueEntry& e) {
               const CatalogueEntry::ItemCopy copy = e.copyOfCurrent();
               QCOMPARE(copy.lines.size(), 2);
               e.addItem(copy);
               QCOMPARE(e.items()->text("cpmc"), QStringLiteral("Table"));
               QCOMPARE(MasterDataFixture::count("SELECT * FROM yy_bzdj_b WHERE cpbh = 'P0003'"), 2);
               QCOMPARE(e.lines()->recordCount(), 2);
               e.items()->setValue("cpmc", "Copy");
               typeLine(e, "7*7");
               e.confirmItem();
               QCOMPARE(e.lines()->recordCount(), 3);
               QCOMPARE(MasterDataFixture::value("SELECT cpmc FROM yy_bzdj WHERE cpbh = 'P0003'"), "Copy");
           })
        << 3
        << stored + QStringList{"P0003|桌类|Table|120*80", "P0003|桌类|Table|90*60", "P0003|桌类|Copy|7*7"}
        << "P0003";
    // The code is free again, and the next copy takes only its own lines.
    QTest::newRow("a cancelled copy leaves no line") << Sequence([](CatalogueEntry& e) {
        e.addItem(e.copyOfCurrent());
        typeLine(e, "3*3");
        typeLine(e, "4*4");
        e.cancelItem();
        e.items()->moveLast();
        e.listLines();
        e.addItem(e.copyOfCurrent());
        QCOMPARE(e.code(), QStringLiteral("P0003"));
        e.confirmItem();
    }) << 3 << stored + QStringList{"P0003|椅类|Chair|45*45"}
                                                     << "P0003";
    QTest::newRow("an edit relabels every line at confirm") << Sequence([](CatalogueEntry& e) {
        e.editItem();
        e.items()->setValue("cpmc", "Desk");
        e.items()->setValue("cplb", "台类");
        e.confirmItem();
    }) << 2 << QStringList{"P0001|台类|Desk|120*80", "P0001|台类|Desk|90*60", "P0002|椅类|Chair|45*45"}
                                                            << "P0001";
    QTest::newRow("a failing confirm keeps the entry") << Sequence([](CatalogueEntry& e) {
        e.addItem();
        e.items()->setValue("cpmc", "Bench");
        typeLine(e, "3*3");
        db::exec("INSERT INTO yy_bzdj (cpbh, cpmc) VALUES ('P0003', 'Elsewhere')");
        try {
            e.confirmItem();
            QFAIL("the confirm took effect");
        } catch (const db::DbError&) {
        }
        QCOMPARE(e.open(), CatalogueEntry::Open::New);
        QCOMPARE(e.items()->text("cpmc"), QStringLiteral("Bench"));
        e.cancelItem(); // the lines go, the other program's item stays
    }) << 3 << stored << "P0001";
    // The journal's row of the new item is gone and the entry has closed when the listing after it fails:
    // the item is new again, as the journal holds it, and the next confirm stores it once and ends it.
    QTest::newRow("a confirm failing after it closed the new item keeps it open")
        << Sequence([](CatalogueEntry& e) {
               e.addItem();
               e.items()->setValue("cpmc", "Bench");
               typeLine(e, "3*3");
               {
                   ReadRefusal refusal{"open_entries", "yy_bzdj"};
                   refusal.install();
                   QVERIFY_THROWS_EXCEPTION(db::DbError, e.confirmItem());
               }
               QCOMPARE(e.open(), CatalogueEntry::Open::New);
               QCOMPARE(queryRows("SELECT number, entry FROM open_entries"), QStringList{"P0003|new"});
               QCOMPARE(MasterDataFixture::count("SELECT * FROM yy_bzdj"), 2);
               e.confirmItem();
           })
        << 3 << stored + QStringList{"P0003||Bench|3*3"} << "P0003";
    QTest::newRow("delete takes the item's lines") << Sequence([](CatalogueEntry& e) { e.deleteItem(); }) << 1
                                                   << QStringList{"P0002|椅类|Chair|45*45"} << "P0002";
}

void TestCatalogueEntry::sequences() {
    QFETCH(Sequence, steps);
    QFETCH(int, items);
    QFETCH(QStringList, lines);
    QFETCH(QString, code);
    steps(*m_entry);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(MasterDataFixture::count("SELECT * FROM yy_bzdj"), items);
    QCOMPARE(queryRows("SELECT cpbh, cplb, cpmc, gg FROM yy_bzdj_b ORDER BY id"), lines);
    QCOMPARE(m_entry->code(), code);
    QCOMPARE(m_entry->lines()->recordCount(),
             MasterDataFixture::count("SELECT * FROM yy_bzdj_b WHERE cpbh = ?", {code}));
    QCOMPARE(MasterDataFixture::count("SELECT * FROM open_entries"), 0); // every entry ended
}

void TestCatalogueEntry::startUpDeletesWhatANewItemLeft_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("typed"); // lines typed; all but the last are written, the copied ones at once
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("nul"); // the journal's code holds a NUL, as a hand-mended file may
    QTest::newRow("a new product with lines")
        << "yy_cpbj" << false << 3 << "商品资料设置 P0003：新增的商品没有确认，已删除录入的 2 条明细"
        << false;
    QTest::newRow("a copied raw material with a line typed")
        << "sYs_YlMC" << true << 2 << "物品原材料_资料录入 Y0002：新增的物料没有确认，已删除录入的 3 条明细"
        << false;
    QTest::newRow("a copy without a line typed")
        << "yy_cpbj" << true << 0 << "商品资料设置 P0003：新增的商品没有确认，已删除录入的 2 条明细" << false;
    // Bound without it, as every statement binds its texts, and said without it.
    QTest::newRow("a code holding a NUL in the journal")
        << "yy_cpbj" << false << 3 << "商品资料设置 P0003：新增的商品没有确认，已删除录入的 2 条明细" << true;
}

// The process ends in the middle of a new item: the start-up deletes what it left under its code.
void TestCatalogueEntry::startUpDeletesWhatANewItemLeft() {
    QFETCH(QString, window);
    QFETCH(bool, copy);
    QFETCH(int, typed);
    QFETCH(QString, said);
    QFETCH(bool, nul);
    const masterdata::CatalogueKind& kind = *masterdata::catalogueKind(window);
    const QString lines = QStringLiteral("SELECT * FROM %1").arg(kind.linesTable);
    const int stored = MasterDataFixture::count(lines);
    int copied = 0;
    {
        CatalogueEntry entry(kind);
        entry.listItems();
        entry.addItem(copy ? entry.copyOfCurrent() : CatalogueEntry::ItemCopy{});
        copied = entry.lines()->recordCount();
        for (int i = 0; i < typed; ++i)
            typeLine(entry, QString::number(i));
        QCOMPARE(
            MasterDataFixture::count("SELECT * FROM open_entries WHERE window_name = ? AND number = ? AND "
                                     "entry = 'new'",
                                     {window, entry.code()}),
            1);
    } // gone without a confirm or a cancel
    QCOMPARE(MasterDataFixture::count(lines), stored + copied + qMax(typed - 1, 0));
    if (nul)
        db::exec("UPDATE open_entries SET number = substr(number, 1, 1) || char(0) || substr(number, 2)");

    const db::FinishedEntries finished =
        db::finishOpenEntries({masterdata::catalogueEntryFinisher()}, db::Finishing::AtStart);
    QCOMPARE(finished.putRight.split(u'\n').mid(1).join(u'\n'), said);
    QCOMPARE(finished.leftOpen, QString());
    QCOMPARE(MasterDataFixture::count(lines), stored);
    QCOMPARE(MasterDataFixture::count("SELECT * FROM open_entries"), 0);
}

void TestCatalogueEntry::valueLists() {
    QStringList classes = m_entry->itemClasses();
    classes.sort();
    QCOMPARE(classes, (QStringList{"桌类", "椅类"}));
    QCOMPARE(m_entry->materials(), (QStringList{"松木", "橡木"}));
    QCOMPARE(CatalogueEntry::unitNames(), (QStringList{"张", "把"}));
}

QTEST_MAIN(TestCatalogueEntry)
#include "tst_catalogueentry.moc"
