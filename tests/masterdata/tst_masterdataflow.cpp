#include "app/appcontext.h"
#include "app/db/sql.h"
#include "app/grid/boundgrid.h"
#include "app/report/pageset.h"
#include "app/shell/recordwindow.h"
#include "app/shell/windowregistry.h"
#include "documents/windows/documentwindows.h"
#include "masterdata/windows/masterdatawindows.h"
#include "tests/support/gridtyping.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

// A new user sets up the stock room from an empty database and then receives goods.
class TestMasterDataFlow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_database = new TestDatabase;
        m_prompter = new ScriptedPrompter;
        m_prompter->onPreview = [this](const QString&, const report::PageSet& pages) { m_prints << pages; };
        app::context() = {};
        app::context().operatorName = "admin";
        app::context().companyName = "木器厂";
        app::context().rightModify = app::context().rightDelete = true;
        documents::registerDocumentWindows(m_windows);
        masterdata::registerMasterDataWindows(m_windows);
    }
    void cleanup() {
        for (QWidget* window : m_windows.openWindows())
            delete window;
        delete m_prompter;
        delete m_database;
    }

    void newUserSetsUpAndReceives() {
        // A warehouse.
        auto* departments = open("sys_bmsz");
        departments->add();
        text(departments, 1)->setText("成品仓库");
        departments->confirm();
        // A storekeeper in it.
        auto* staff = open("sys_gzry");
        auto* tree = staff->findChild<QTreeWidget*>("TreeView1");
        const auto nodes = tree->findItems("成品仓库|B0001", Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(nodes.size(), 1);
        emit tree->itemClicked(nodes.first(), 0);
        staff->findChild<QComboBox*>("Combo1")->setEditText("仓管员");
        staff->add();
        text(staff, 1)->setText("张三");
        text(staff, 3)->setText("Z0001");
        staff->confirm();
        // A unit.
        auto* units = open("sys_JLDW");
        units->add();
        text(units, 1)->setText("pc");
        units->confirm();
        // A product with two stock items.
        auto* products = open("yy_cpbj");
        products->add();
        text(products, 1)->setText("Table");
        auto* lines = products->findChild<grid::BoundGrid*>("TDBGrid1");
        QCOMPARE(lines->columnChoices(3), QStringList{"pc"});
        typeIntoCell(lines, 0, "gg", "120*80");
        typeIntoCell(lines, 0, "dw", "pc");
        typeIntoCell(lines, 1, "gg", "90*60");
        products->confirm();
        QCOMPARE(m_prompter->messages.size(), 0);
        QCOMPARE(db::query("SELECT COUNT(*) AS n FROM yy_bzdj_b WHERE cpbh = 'P0001' AND cpmc = 'Table'")
                     .value("n")
                     .toInt(),
                 2);

        // The receipt window offers them.
        QWidget* receipt = m_windows.open("CK_cprk_Djb");
        QVERIFY(receipt->findChild<QComboBox*>("Combo_1")->findText("成品仓库") >= 0);
        QVERIFY(receipt->findChild<QComboBox*>("Combo_2")->findText("张三") >= 0);
        receipt->findChild<QPushButton*>("Cmdadd")->click();
        typeIntoCell(receipt->findChild<grid::BoundGrid*>("TDBGrid1"), 0, "cpmc", "Tab");
        QCOMPARE(receipt->findChild<QTableView*>("TDBGrid2")->model()->rowCount(), 2);
        receipt->findChild<QPushButton*>("Cmdcancel")->click();

        // Both catalogues print on the page frame.
        auto* materials = open("sYs_YlMC");
        materials->add();
        text(materials, 1)->setText("Board");
        typeIntoCell(materials->findChild<grid::BoundGrid*>("TDBGrid1"), 0, "gg", "2440*1220");
        materials->confirm();
        products->findChild<QPushButton*>("Cmdprint")->click();
        materials->findChild<QPushButton*>("Cmdprint")->click();
        QCOMPARE(m_prints.size(), 2);
        for (const report::PageSet& print : m_prints) {
            QCOMPARE(print.page(0).texts("L_cur_Page"), QStringList{"第 1 页"});
            QCOMPARE(print.page(0).texts("Label105"), QStringList{"共计："});
            QCOMPARE(print.page(0).texts("Field48"), QStringList{"1"});
            QCOMPARE(print.page(0).texts("l_gsmc"), QStringList{"木器厂"});
            QCOMPARE(print.page(0).texts("L_Zb"), QStringList{"admin"});
        }
        QCOMPARE(m_prints.at(1).page(0).texts("Field25"), QStringList{"Board"});

        // A registration change shows on the next print.
        auto* registration = open("Sys_YYsz");
        registration->add();
        text(registration, 0)->setText("新木器厂");
        registration->confirm();
        products->findChild<QPushButton*>("Cmdprint")->click();
        QCOMPARE(m_prints.last().page(0).texts("l_gsmc"), QStringList{"新木器厂"});
    }

    // Leaving the program cancels an open entry in every master-data window.
    void leavingCancelsEveryEntry() {
        for (const char* name : {"yy_cpbj", "sYs_YlMC", "sys_bmsz", "sys_gzry", "sys_JLDW", "Sys_YYsz"})
            open(name)->add();
        QVERIFY(m_windows.abandonEdits());
        for (QWidget* window : m_windows.openWindows())
            QVERIFY(!static_cast<shell::RecordWindow*>(window)->isEntry());
        for (const char* table : {"yy_bzdj", "sys_ylmc_h", "sys_bmsz", "sys_gzry", "sys_jldw", "sys_gsmc"})
            QCOMPARE(db::query(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table)).value("n").toInt(),
                     0);
    }

private:
    shell::RecordWindow* open(const char* name) {
        auto* window = qobject_cast<shell::RecordWindow*>(m_windows.open(name));
        if (!window)
            qFatal("no record window %s", name);
        return window;
    }
    static QLineEdit* text(QWidget* window, int index) {
        return window->findChild<QLineEdit*>(QStringLiteral("Text_%1").arg(index));
    }

    TestDatabase* m_database = nullptr;
    ScriptedPrompter* m_prompter = nullptr;
    shell::WindowRegistry m_windows;
    QList<report::PageSet> m_prints;
};

QTEST_MAIN(TestMasterDataFlow)
#include "tst_masterdataflow.moc"
