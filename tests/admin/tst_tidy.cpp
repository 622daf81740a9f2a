/*
 * Tests admin::tidyDatabase and the TidyWindow that runs it. The tidy deletes rows with an empty
 * or Null key name, deletes lines whose number matches no header, and adjusts the stock totals to
 * match. init builds a fresh database and a registry holding the tidy window plus a ChangingWindow
 * under the receipt window name, opens the tidy window, and plants the fixture; cleanup deletes
 * every open window before the registry, database and prompter. checkSurvivors states what every
 * planted table holds after a successful tidy. The tests cover the progress reports, the totals
 * and journal after deleted documents, lines left without any header, rollback when a statement
 * fails, and refusal while a window is changing.
 */
#include "admin/tidy.h"
#include "admin/windows/tidywindow.h"
#include "app/db/copies/backup.h"
#include "app/db/file/database.h"
#include "app/db/file/fileerrors.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/entryjournal.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/sqlitehandle.h"
#include "app/db/statements/transaction.h"
#include "app/shell/windowregistry.h"
#include "documents/documentkind.h"
#include "documents/stocktotalscheck.h"
#include "posting/stockposting.h"
#include "tests/admin/changingwindow.h"
#include "tests/documents/stockbalance.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace {

// The text label L1 shows before a run and again after a failed one.
const QString intro = QStringLiteral("注：定期优化数据可以，改正录入错误，增强系统稳定性。");
// The text L1 shows after a successful run.
const QString finished = QStringLiteral("系统优化处理完毕！欢迎使用。");

// The rows of table, each as its listed columns joined by '|', Null shown as "∅", in id order.
QStringList rows(const QString& table, const QStringList& columns) {
    const db::RecordSet set =
        db::query(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns.join(','), table));
    QStringList result;
    for (int i = 0; i < set.recordCount(); ++i) {
        QStringList values;
        for (const QString& column : columns) {
            const QVariant value = set.valueAt(i, column);
            values << (value.isNull() ? QStringLiteral("∅") : value.toString());
        }
        result << values.join('|');
    }
    return result;
}

// Builds one "?" per column; for example, two columns of sys_bmsz give "INSERT INTO sys_bmsz
// (bmbh,bmmc) VALUES (?,?)", with values bound in order.
void insert(const QString& table, const QStringList& columns, const QVariantList& values) {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << "?";
    db::exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks.join(',')),
             values);
}

// The catalogues' header and lines tables.
const std::pair<const char*, const char*> catalogueTables[] = {{"yy_bzdj", "yy_bzdj_b"},
                                                               {"sys_ylmc_h", "sys_ylmc_b"}};

// A survivor and a victim for every rule, every document kind's included, and the edge cases the rules
// must keep.
void plantFixture() {
    db::Transaction transaction; // one write to disk
    insert("sys_gzry", {"name"}, {"张三"});
    insert("sys_gzry", {"name"}, {""});
    insert("sys_gzry", {"name"}, {QVariant()});
    insert("sys_bmsz", {"bmbh", "bmmc"}, {"01", "成品仓库"});
    insert("sys_bmsz", {"bmbh", "bmmc"}, {"02", QVariant()});
    insert("sys_bmsz", {"bmbh", "bmmc"}, {"03", ""});
    insert("sys_gsmc", {"yymc", "jybm"}, {"木器厂", ""}); // a factory without an English name stays
    // A row whose name is empty or Null goes even when its jybm is filled.
    insert("sys_gsmc", {"yymc", "jybm"}, {"", "Works"});
    insert("sys_gsmc", {"yymc", "jybm"}, {QVariant(), "Works"});
    insert("sys_jldw", {"jldw"}, {"件"});
    insert("sys_jldw", {"jldw"}, {""});
    insert("sys_jldw", {"jldw"}, {QVariant()});
    // For every kind there are three headers, of which only the numbered one stays, and five
    // lines. The tidy keeps the two lines matching that header and the one with a Null number, and
    // deletes the orphan and the empty-numbered line, leaving three of five.
    for (const documents::DocumentKind& kind : documents::documentKinds()) {
        const QString n = kind.numberColumn();
        const QString& header = kind.headerTable;
        const QString& lines = kind.linesTable;
        insert(header, {n}, {"R0404190001"});
        insert(header, {n}, {""});
        insert(header, {n}, {QVariant()});
        insert(lines, {n, "cpmc"}, {"R0404190001", "桌"});
        insert(lines, {n, "cpmc"}, {"r0404190001", "椅"}); // numbers match without regard to case
        insert(lines, {n, "cpmc"}, {"R0404190002", "孤行"});
        insert(lines, {n, "cpmc"}, {"", "空号"});
        insert(lines, {n, "cpmc"}, {QVariant(), "无号"}); // a Null number is kept
    }
    // For each catalogue, only header P0001 stays; its line "大" and the Null-numbered line stay,
    // and the orphan P0002 goes.
    for (const auto& [header, lines] : catalogueTables) {
        insert(header, {"cpbh", "cpmc"}, {"P0001", "桌"});
        insert(header, {"cpbh", "cpmc"}, {"", "无编号"});
        insert(header, {"cpbh", "cpmc"}, {QVariant(), "空编号"});
        insert(lines, {"cpbh", "gg"}, {"P0001", "大"});
        insert(lines, {"cpbh", "gg"}, {"P0002", "孤行"});
        insert(lines, {"cpbh", "gg"}, {QVariant(), "无号"});
    }
    transaction.commit();
}

void checkSurvivors() {
    QCOMPARE(rows("sys_gzry", {"name"}), QStringList{"张三"});
    QCOMPARE(rows("sys_bmsz", {"bmbh"}), QStringList{"01"});
    // The expected row ends in "|" because the empty jybm is an empty string, not Null.
    QCOMPARE(rows("sys_gsmc", {"yymc", "jybm"}), QStringList{"木器厂|"});
    QCOMPARE(rows("sys_jldw", {"jldw"}), QStringList{"件"});
    for (const documents::DocumentKind& kind : documents::documentKinds()) {
        QCOMPARE(rows(kind.headerTable, {kind.numberColumn()}), QStringList{"R0404190001"});
        QCOMPARE(rows(kind.linesTable, {"cpmc"}), (QStringList{"桌", "椅", "无号"}));
    }
    for (const auto& [header, lines] : catalogueTables) {
        QCOMPARE(rows(header, {"cpbh"}), QStringList{"P0001"});
        QCOMPARE(rows(lines, {"gg"}), (QStringList{"大", "无号"}));
    }
}

} // namespace

class TestTidy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init();
    void cleanup();
    void tidyKeepsSurvivorsAndDeletesVictims();
    void stockTotalsRowsStay();
    void documentsDeletedLeaveTheTotals_data();
    void documentsDeletedLeaveTheTotals();
    void linesWithoutANumberStayWhenNoHeaderIsLeft_data();
    void linesWithoutANumberStayWhenNoHeaderIsLeft();
    void failureLeavesEverything();
    void windowRunsAndShowsProgress();
    void refusedWhileChanging();

private:
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<shell::WindowRegistry> m_registry;
    // Created by the registry's factory; it is deleted with the other open windows in cleanup.
    admin::TidyWindow* m_window = nullptr;
};

void TestTidy::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_database = std::make_unique<TestDatabase>();
    m_registry = std::make_unique<shell::WindowRegistry>();
    m_registry->add("Sys_XTYh", [this] { return new admin::TidyWindow(*m_registry); });
    // Opening the receipt window name gives a ChangingWindow, whose changing flag
    // refusedWhileChanging sets.
    m_registry->add("CK_cprk_Djb", [] { return new ChangingWindow; });
    // open() returns a QWidget, and the factory registered under this name builds a TidyWindow,
    // which is why the cast holds.
    m_window = static_cast<admin::TidyWindow*>(m_registry->open("Sys_XTYh"));
    plantFixture();
}

void TestTidy::cleanup() {
    // Windows are deleted before the registry they were opened through is reset.
    for (QWidget* window : m_registry->openWindows())
        delete window;
    m_registry.reset();
    m_database.reset();
    m_prompter.reset();
}

void TestTidy::tidyKeepsSurvivorsAndDeletesVictims() {
    QList<int> bar; // where the progress bar stands after each statement
    // The callback receives the bar position after each statement.
    admin::tidyDatabase([&](int at) { bar << at; });
    // The run makes 24 reports, starting at 50, never going down, and ending at tidyBarFull.
    QCOMPARE(bar.size(), 24);
    QCOMPARE(bar.first(), 50);
    QVERIFY(std::is_sorted(bar.begin(), bar.end()));
    QCOMPARE(bar.last(), admin::tidyBarFull);
    checkSurvivors();
    // A second run finds nothing more.
    admin::tidyDatabase();
    checkSurvivors();
}

// A total row without an item code is no incomplete row for the tidy to delete.
void TestTidy::stockTotalsRowsStay() {
    insert("ck_cp_hzk", {"cpbh", "sl"}, {"", 0});
    insert("ck_cp_hzk", {"cpbh", "sl"}, {QVariant(), 5});
    admin::tidyDatabase();
    // "|0" is the empty-string code and "∅|5" the Null one; both stay in id order.
    QCOMPARE(rows("ck_cp_hzk", {"cpbh", "sl"}).first(2), (QStringList{"|0", "∅|5"}));
}

// One row per document kind has both documents posted, and three further rows plant journal
// entries that change what the tidy must do to the totals.
void TestTidy::documentsDeletedLeaveTheTotals_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("entry"); // how the journal holds the document the tidy keeps, or
                                        // "deleted edited": the one it deletes
    for (const documents::DocumentKind& kind : documents::documentKinds())
        QTest::newRow(qPrintable(kind.windowName)) << kind.windowName << QString();
    // Out of the totals for its edit: it stays out.
    QTest::newRow("an edited receipt kept") << "CK_cprk_Djb"
                                            << "edited";
    // Lines typed for a new document that the start could not finish were never posted.
    QTest::newRow("a new issue's lines") << "CK_CpCk_DjB"
                                         << "new";
    // An edit of the document without a number left open has its lines out already: they leave once.
    QTest::newRow("an edited issue deleted") << "CK_CpCk_DjB"
                                             << "deleted edited";
}

// A posted document stored under an empty number, as older files hold, goes with its lines, and its
// quantity leaves the stock totals with it: they stay the ones the stored documents make, and the
// program's restore takes a backup made afterwards.
void TestTidy::documentsDeletedLeaveTheTotals() {
    // Each row plants 5 chairs on a line with an empty number and 3 on a line numbered X1. Each
    // line is either posted to the stock totals or recorded in the entry journal instead, and X1
    // gets a header unless it is journaled as new.
    QFETCH(QString, window);
    QFETCH(QString, entry);
    const documents::DocumentKind& kind = *documents::documentKind(window);
    const QString n = kind.numberColumn();
    const QStringList columns{n, "cpbh", "cpmc", "sl", "ckmc"};
    const posting::StockPosting posting(kind.stockClass, kind.direction);
    const auto postLines = [&](const QString& number) {
        posting.post(db::query(QString("SELECT * FROM %1 WHERE %2 = ?").arg(kind.linesTable, n), {number}));
    };
    insert(kind.linesTable, columns, {"", "P0001", "椅子", 5, "成品库"});
    if (entry == "deleted edited")
        db::recordEntry(kind.windowName, "", db::Open::Edited);
    else
        postLines("");
    insert(kind.linesTable, columns, {"X1", "P0001", "椅子", 3, "成品库"});
    if (entry == "new") {
        db::recordEntry(kind.windowName, "X1", db::Open::New);
    } else {
        insert(kind.headerTable, {n}, {"X1"});
        if (entry == "edited")
            db::recordEntry(kind.windowName, "X1", db::Open::Edited);
        else
            postLines("X1");
    }
    // Before the tidy the planted totals already agree with the documents, since no refusal is
    // given.
    QCOMPARE(restoreRefusal(), QString());

    admin::tidyDatabase();
    // Worked example for a receipt with both posted: the totals hold 8, and the tidy deletes the
    // empty-numbered 5, leaving 3 (-3 for an issue). With "edited" or "new" only the 5 was posted,
    // so removing it leaves 0. With "deleted edited" only X1's 3 was posted and stays.
    const bool keptPosted = entry.isEmpty() || entry == "deleted edited";
    const QString kept = keptPosted ? (kind.isReceipt() ? "3" : "-3") : "0";
    QCOMPARE(queryRows(QString("SELECT sl FROM %1 WHERE cpmc = '椅子'")
                           .arg(posting::stockClass(kind.stockClass).totalsTable)),
             QStringList{kept});
    // X1's lines stay unless X1 had no header ("new"), in which case they are orphans and go.
    QCOMPARE(queryRows(QString("SELECT %1 FROM %2 WHERE cpmc = '椅子'").arg(n, kind.linesTable)),
             entry == "new" ? QStringList() : QStringList{"X1"});
    QCOMPARE(stockMismatch(kind.stockClass), QString());
    // The journal entry for the deleted empty number goes with its document; an entry for X1
    // stays.
    QCOMPARE(queryRows("SELECT number FROM open_entries"), keptPosted ? QStringList() : QStringList{"X1"});

    const QString backup = m_database->folder() + "/backup.mdb";
    db::snapshotTo(backup);
    sqlite3* file = nullptr;
    // The copy is opened read-only, so the totals check cannot change it.
    QCOMPARE(sqlite3_open_v2(backup.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    QString refusal;
    try {
        documents::checkStockTotals(db::asConnection(file));
    } catch (const db::NotStockroomFile& error) {
        // checkStockTotals reports a mismatch by throwing NotStockroomFile; an empty refusal means
        // the copy passes.
        refusal = error.description();
    }
    // Closed before the comparison, because a failing QCOMPARE returns from the function at once.
    sqlite3_close(file);
    QCOMPARE(refusal, QString());
}

void TestTidy::linesWithoutANumberStayWhenNoHeaderIsLeft_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("lines");
    // Document lines are told apart by cpmc and catalogue lines by gg.
    QTest::addColumn<QString>("column"); // what tells the lines apart
    for (const documents::DocumentKind& kind : documents::documentKinds())
        QTest::newRow(qPrintable(kind.linesTable)) << kind.headerTable << kind.linesTable << "cpmc";
    for (const auto& [header, lines] : catalogueTables)
        QTest::newRow(lines) << header << lines << "gg";
}

// With no header left to compare them with, the lines without a number stay and the others go.
void TestTidy::linesWithoutANumberStayWhenNoHeaderIsLeft() {
    QFETCH(QString, header);
    QFETCH(QString, lines);
    QFETCH(QString, column);
    // Once every header is deleted, every numbered line is an orphan, and so is the empty-numbered
    // one; only the Null-numbered "无号" is left.
    db::exec("DELETE FROM " + header);
    admin::tidyDatabase();
    QCOMPARE(rows(lines, {column}), QStringList{"无号"});
}

void TestTidy::failureLeavesEverything() {
    // All statements run in one transaction: after the throw, the rows the earlier statements
    // deleted are back, with sys_gzry at 3 and the receipt lines at 5.
    db::exec("DROP TABLE sys_ylmc_b"); // the last statement fails
    QVERIFY_THROWS_EXCEPTION(db::DbError, admin::tidyDatabase());
    QCOMPARE(rows("sys_gzry", {"name"}).size(), 3);
    QCOMPARE(rows("ck_cprk_b", {"cpmc"}).size(), 5);

    // The window shows the error in one message with no icon that names the failing table, and
    // puts the label and the bar back where they started.
    m_window->findChild<QPushButton*>("Command1")->click();
    QCOMPARE(m_prompter->messages.size(), 1);
    QCOMPARE(m_prompter->last().icon, ui::Icon::None);
    QVERIFY(m_prompter->last().text.contains("sys_ylmc_b"));
    QCOMPARE(m_window->findChild<QLabel*>("L1")->text(), intro);
    QCOMPARE(m_window->findChild<QProgressBar*>("ProgressBar1")->value(), 0);
    QCOMPARE(rows("sys_jldw", {"jldw"}).size(), 3);
}

void TestTidy::windowRunsAndShowsProgress() {
    QCOMPARE(m_window->windowTitle(), QString("系统数据库优化处理"));
    auto* label = m_window->findChild<QLabel*>("L1");
    auto* bar = m_window->findChild<QProgressBar*>("ProgressBar1");
    auto* run = m_window->findChild<QPushButton*>("Command1");
    QCOMPARE(label->text(), intro);
    QCOMPARE(m_window->findChild<QLabel*>("Label1")->text(), QString("优化进程提示:"));
    QCOMPARE(run->text(), QString("优化"));
    QCOMPARE(m_window->findChild<QPushButton*>("Command2")->text(), QString("退出"));

    // The label changes on press; the run starts on release, which fires clicked.
    QTest::mousePress(run, Qt::LeftButton);
    QCOMPARE(label->text(), QString("请稍侯.........."));
    QList<int> values;
    QStringList texts;
    QList<int> untidied; // the document kinds that still hold a line of no document, at each value
    // At every bar change this records the value, the label text, and how many kinds still hold
    // their orphan line "孤行".
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        values << value;
        texts << label->text();
        int kinds = 0;
        for (const documents::DocumentKind& kind : documents::documentKinds())
            kinds += rows(kind.linesTable, {"cpmc"}).contains("孤行");
        untidied << kinds;
    });
    QTest::mouseRelease(run, Qt::LeftButton);
    // The bar climbs to 1000 and then returns to 0 at the end.
    QCOMPARE(values, (QList<int>{50, 100, 200, 600, 800, 1000, 0}));
    // The bar follows the documents' tidy: it is full once the last kind is tidied, not before.
    QVERIFY(std::is_sorted(untidied.rbegin(), untidied.rend()));
    // Some kind still held an orphan just before 1000, and none held one at 1000.
    QVERIFY(untidied.at(values.indexOf(1000) - 1) > 0);
    QCOMPARE(untidied.at(values.indexOf(1000)), 0);
    QCOMPARE(texts.first(), QString("正在整理数据..........  "));
    QCOMPARE(bar->maximum(), 1000);
    QCOMPARE(label->text(), finished);
    QVERIFY(m_prompter->messages.isEmpty());
    checkSurvivors();
}

void TestTidy::refusedWhileChanging() {
    auto* document = static_cast<ChangingWindow*>(m_registry->open("CK_cprk_Djb"));
    // While the document window is changing, the run is refused with a Stop message, the label
    // stays unchanged, and the receipt lines keep all 5 rows.
    document->changing = true;
    auto* run = m_window->findChild<QPushButton*>("Command1");
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(m_prompter->texts(), QStringList{"有窗口正在录入或修改数据，请先确认或取消，再进行数据整理。"});
    QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
    QCOMPARE(m_prompter->last().title, QString("系统提示"));
    QCOMPARE(m_window->findChild<QLabel*>("L1")->text(), intro);
    QCOMPARE(rows("ck_cprk_b", {"cpmc"}).size(), 5);

    document->changing = false;
    // With the flag cleared, the same click runs the tidy to its end.
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(m_window->findChild<QLabel*>("L1")->text(), finished);
    checkSurvivors();
}

QTEST_MAIN(TestTidy)
#include "tst_tidy.moc"
