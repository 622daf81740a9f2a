/*
 * Sets up a small stock-room world for document tests and drives a document window in it. The
 * default constructor seeds products, one raw material, two warehouses and three staff rows. Both
 * constructors grant the modify and delete rights on the shared app context. `open` builds a
 * window for a kind and keeps it in a QPointer, which is deleted on the next `open` and at
 * destruction. The widget getters look the window's children up by object name, and the line
 * helpers build on each other: `typeCell` and `pick` make up `enterLine`, which `enterDocument`
 * wraps in add and confirm.
 */
#include "tests/documents/documentfixture.h"

#include "app/appcontext.h"
#include "app/db/statements/sql.h"
#include "app/grid/boundgrid.h"
#include "documents/documentkind.h"
#include "documents/windows/documentwindow.h"
#include "tests/support/gridtyping.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

DocumentFixture::DocumentFixture() {
    // Two products share the name Chair but differ in size, so a search for "Chair" offers two
    // items. The third product has empty upper and lower stock limits.
    db::exec("INSERT INTO yy_bzdj_b (cpbh, cplb, cpmc, gg, caizh, yanse, dw, kcsx, kcxx) VALUES "
             "('P0001', '桌类', 'Table', '120*80', '橡木', '原色', '张', '100', '5'), "
             "('P0002', '椅类', 'Chair', '45*45', '松木', '蓝', '把', '50', '2'), "
             "('P0003', '椅类', 'Chair', '60*60', '松木', '蓝', '把', '', '')");
    db::exec("INSERT INTO sys_ylmc_b (cpbh, cplb, cpmc, gg, caizh, yanse, dw, kcsx, kcxx) VALUES "
             "('Y0001', '板材', 'Board', '2440*1220', '橡木', '原色', '张', '500', '10')");
    db::exec("INSERT INTO sys_bmsz (bmbh, bmmc, sjbm) VALUES ('B0001', '成品仓库', '无'), ('B0002', "
             "'二号仓库', '无')");
    // One staff row has a NULL duty and one an empty duty.
    // TestDocumentEntry::valueListsNameWarehousesAndStorekeepers expects 张三 and 王五 as
    // storekeepers, so the NULL row drops out of that list and the empty one stays.
    db::exec("INSERT INTO sys_gzry (name, zhwu) VALUES ('张三', '仓管员'), ('李四', NULL), ('王五', '')");
    grantEveryRight();
}

// Inserts no rows: the database member is built from the given argument, and only the rights are
// set.
DocumentFixture::DocumentFixture(const QString& seeded) : database(seeded) {
    grantEveryRight();
}

void DocumentFixture::grantEveryRight() {
    // The rights live on the process-wide app context, so they hold for every window opened
    // afterwards.
    app::context().rightModify = true;
    app::context().rightDelete = true;
}

DocumentFixture::~DocumentFixture() {
    delete m_window;
}

documents::DocumentWindow* DocumentFixture::open(const QString& windowName) {
    // A window closed by Qt in the meantime reads as null through the QPointer, so this delete
    // never reaches a destroyed window.
    delete m_window;
    m_window = new documents::DocumentWindow(*documents::documentKind(windowName));
    m_window->show();
    // A window that is never exposed only logs a warning; the test goes on with it.
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning("window not exposed");
    return m_window;
}

documents::DocumentWindow* DocumentFixture::window() const {
    return m_window;
}

QPushButton* DocumentFixture::button(const char* name) const {
    // Like every getter below, this needs `open` to have run first and returns null when no child
    // has that name.
    return m_window->findChild<QPushButton*>(name);
}

QLineEdit* DocumentFixture::numberBox() const {
    // The header boxes are told apart by object name only: Text1_0, Text1_1 and Text1_2 are the
    // number, date and remark boxes.
    return m_window->findChild<QLineEdit*>("Text1_0");
}

QLineEdit* DocumentFixture::dateBox() const {
    return m_window->findChild<QLineEdit*>("Text1_1");
}

QLineEdit* DocumentFixture::remarkBox() const {
    return m_window->findChild<QLineEdit*>("Text1_2");
}

QComboBox* DocumentFixture::typeBox() const {
    return m_window->findChild<QComboBox*>("Combo_0");
}

QComboBox* DocumentFixture::warehouseBox() const {
    return m_window->findChild<QComboBox*>("Combo_1");
}

QComboBox* DocumentFixture::storekeeperBox() const {
    return m_window->findChild<QComboBox*>("Combo_2");
}

grid::BoundGrid* DocumentFixture::lines() const {
    return m_window->findChild<grid::BoundGrid*>("TDBGrid1");
}

grid::BoundGrid* DocumentFixture::list() const {
    return m_window->findChild<grid::BoundGrid*>("TDBGrid3");
}

QTableView* DocumentFixture::picker() const {
    return m_window->findChild<QTableView*>("TDBGrid2");
}

QLineEdit* DocumentFixture::openCell(int row, const QString& field) {
    grid::BoundGrid* grid = lines();
    // The column is found from the grid's columns by field name. An unknown field or a row out of
    // range gives an invalid index, and the method returns null.
    const QModelIndex index = grid->cellIndex(row, kinds::columnOf(grid->columns(), field));
    if (!index.isValid())
        return nullptr;
    // Destroys editors whose deletion is still queued. Without this, `findChild` below could
    // return the line edit of a cell closed before instead of the one just opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // editors closed before
    grid->setCurrentIndex(index);
    grid->edit(index);
    // The first QLineEdit under the viewport is taken as the editor just opened; a cell that opens
    // no line edit gives null.
    return grid->viewport()->findChild<QLineEdit*>();
}

void DocumentFixture::typeCell(int row, const QString& field, const QString& text) {
    typeIntoCell(lines(), row, field, text);
}

void DocumentFixture::pick(int row) {
    QTableView* view = picker();
    // On failure QVERIFY returns from `pick`, so no click is sent for a missing row.
    const QModelIndex index = view->model()->index(row, 0);
    QVERIFY(index.isValid());
    // The signal is emitted directly rather than by a simulated mouse click, so the picker's
    // handlers run whatever the row's place on screen.
    emit view->clicked(index);
}

void DocumentFixture::enterLine(int row, const QString& name, const QString& quantity) {
    typeCell(row, "cpmc", name);
    // Typing the name filled the picker with the matches, and its first row is taken.
    pick(0);
    typeCell(row, "sl", quantity);
}

void DocumentFixture::enterDocument(const QString& name, double quantity) {
    button("Cmdadd")->click();
    // After Cmdadd the grid's last model row is the blank new line. For example, a quantity of 3.0
    // is typed as "3".
    enterLine(lines()->model()->rowCount() - 1, name, QString::number(quantity));
    button("CmdOK")->click();
}

int DocumentFixture::count(const QString& table) {
    // The table name is pasted into the statement, so it must be a plain table name.
    return db::query(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table)).value("n").toInt();
}

double DocumentFixture::stock(const QString& name, const QString& totalsTable) {
    // SQLite's total() gives 0.0 over no rows, where sum() would give NULL; that is why the result
    // is 0 for a name without a row.
    return db::query(QStringLiteral("SELECT total(sl) AS s FROM %1 WHERE cpmc = ?").arg(totalsTable), {name})
        .value("s")
        .toDouble();
}
