/*
 * Builds the starting state for master-data window tests: the constructor fills the test database
 * with two products and three product lines, one raw material with two lines and two units, and
 * sets every right, an operator and a company in the shared context. Windows come from one
 * registry built on first use, and open keeps at most one window, deleting the previous one first.
 * The box accessors look up QLineEdit children named Text_N, so several accessors return the same
 * box in different windows. count and value run a query and return its row count or its first
 * field as text.
 */
#include "tests/masterdata/masterdatafixture.h"

#include "app/appcontext.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "app/grid/boundgrid.h"
#include "app/shell/windowregistry.h"
#include "masterdata/windows/masterdatawindows.h"
#include "tests/support/gridtyping.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// A function-local static registers the master-data windows once, on the first call, and the same
// registry serves every fixture after that.
shell::WindowRegistry& registry() {
    static shell::WindowRegistry windows = [] {
        shell::WindowRegistry r;
        masterdata::registerMasterDataWindows(r);
        return r;
    }();
    return windows;
}
} // namespace

// The body runs after the database and prompter members are built, so the inserts go to the fresh
// test database.
MasterDataFixture::MasterDataFixture() {
    db::exec("INSERT INTO yy_bzdj (cpbh, cplb, cpmc, beizhu) VALUES ('P0001', '桌类', 'Table', ''), "
             "('P0002', '椅类', 'Chair', '')");
    // P0001 gets two lines, one with a NULL colour, and P0002 one line whose limits and prices are
    // empty text.
    db::exec("INSERT INTO yy_bzdj_b (cpbh, cplb, cpmc, gg, caizh, yanse, dw, kcsx, kcxx, gys_dj, dj) VALUES "
             "('P0001', '桌类', 'Table', '120*80', '橡木', '原色', '张', '100', '5', '9', '300'), "
             "('P0001', '桌类', 'Table', '90*60', '松木', NULL, '张', '50', '2', '8', '200'), "
             "('P0002', '椅类', 'Chair', '45*45', '松木', '蓝', '把', '', '', '', '')");
    db::exec("INSERT INTO sys_ylmc_h (cpbh, cplb, cpmc, beizhu) VALUES ('Y0001', '板材', 'Board', '进口')");
    // The second raw-material line has a NULL currency.
    db::exec("INSERT INTO sys_ylmc_b (cpbh, cplb, cpmc, gg, caizh, dw, gys_dj, gys_bizh, jmdj, jkdj) VALUES "
             "('Y0001', '板材', 'Board', '2440*1220', '胡桃', '张', '120', 'RMB', '100', '110'), "
             "('Y0001', '板材', 'Board', '1220*610', '胡桃', '张', '60', NULL, '50', '55')");
    db::exec("INSERT INTO sys_jldw (jlbh, jldw) VALUES ('J0001', '张'), ('J0002', '把')");
    // Grants both modify and delete rights and sets the operator and company directly, without a
    // log-in window.
    app::context().rightModify = true;
    app::context().rightDelete = true;
    app::context().operatorName = "王五";
    app::context().companyName = "木器厂";
}

MasterDataFixture::~MasterDataFixture() {
    // m_window is a QPointer, so a window already destroyed reads as null and the delete does
    // nothing.
    delete m_window;
}

QWidget* MasterDataFixture::open(const QString& windowName) {
    // Deleting the old window first keeps only one open at a time.
    delete m_window;
    m_window = registry().open(windowName);
    // When the registry returns null there is no wait and null is returned; a window that is not
    // exposed only logs a warning and is still returned.
    if (m_window && !QTest::qWaitForWindowExposed(m_window))
        qWarning("window not exposed");
    return m_window;
}

QPushButton* MasterDataFixture::button(const char* name) const {
    return m_window->findChild<QPushButton*>(name);
}

void MasterDataFixture::click(const char* name) const {
    QPushButton* b = button(name);
    // When the button is missing, QVERIFY2 fails with the name as its message and returns before
    // any click.
    QVERIFY2(b, name);
    b->click();
}

QLineEdit* MasterDataFixture::textBox(int place) const {
    // For example, place 3 looks up Text_3.
    return m_window->findChild<QLineEdit*>(QStringLiteral("Text_%1").arg(place));
}

QLineEdit* MasterDataFixture::codeBox() const {
    // Code, department and factory name all map to Text_0, each in a different window.
    return textBox(0);
}

QLineEdit* MasterDataFixture::nameBox() const {
    return textBox(1);
}

QLineEdit* MasterDataFixture::remarkBox() const {
    return textBox(2);
}

QComboBox* MasterDataFixture::classBox() const {
    return m_window->findChild<QComboBox*>("Combo_0");
}

QLineEdit* MasterDataFixture::parentBox() const {
    // Parent, remark, post and address all map to Text_2.
    return textBox(2);
}

QLineEdit* MasterDataFixture::departmentBox() const {
    return textBox(0);
}

QLineEdit* MasterDataFixture::postBox() const {
    return textBox(2);
}

QLineEdit* MasterDataFixture::staffCodeBox() const {
    return textBox(3);
}

QLineEdit* MasterDataFixture::factoryNameBox() const {
    return textBox(0);
}

QLineEdit* MasterDataFixture::englishNameBox() const {
    return textBox(1);
}

QLineEdit* MasterDataFixture::addressBox() const {
    return textBox(2);
}

grid::BoundGrid* MasterDataFixture::grid(const char* name) const {
    return m_window->findChild<grid::BoundGrid*>(name);
}

void MasterDataFixture::typeCell(grid::BoundGrid* grid, int row, const QString& field, const QString& text) {
    typeIntoCell(grid, row, field, text);
}

int MasterDataFixture::count(const QString& sql, const QVariantList& params) {
    // Returns the number of rows the query gives back.
    return db::query(sql, params).recordCount();
}

QString MasterDataFixture::value(const QString& sql, const QVariantList& params) {
    const db::RecordSet rows = db::query(sql, params);
    // Gives the first field of the first row as text through vbText, or an empty string when no
    // row comes back, so a missing row and an empty field read the same.
    return rows.isEmpty() ? QString() : db::vbText(rows.row(0).first());
}
