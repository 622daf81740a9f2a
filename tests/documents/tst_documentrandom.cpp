// A seeded walk of random actions through every document window, checking after each step that the
// stock totals are exactly what the stored documents say (one the journal of open entries holds as
// edited is out of them), and that back in the browse mode no line the walk stored lies under a number
// that no header holds, and the grid lists the lines the current document holds.
#include "app/db/datacontrol.h"
#include "app/db/sql.h"
#include "app/db/vbtext.h"
#include "app/grid/boundgrid.h"
#include "documents/documentkind.h"
#include "documents/windows/documentwindow.h"
#include "posting/stockposting.h"
#include "tests/documents/documentfixture.h"
#include "tests/documents/olderfile.h"
#include "tests/documents/stockbalance.h"
#include "tests/support/offscreenwarnings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QtTest>

namespace {

constexpr int kActions = 2500;

// What a file made by an older version, before the unique index on the number, or mended by hand may hold:
// documents without a number, under the empty one, under blanks, with a blank after the number, two
// documents under one number (in other case), each holding a posted line; and lines no header holds:
// under the number without its blank, and without a number.
void plantOlderFile(const documents::DocumentKind& kind) {
    plantOlderDocuments(kind, {QVariant(), "", " ", "  ", "X0404190001", "x0404190001", "X0404190005 "},
                        {{"", 4},
                         {" ", 4},
                         {"  ", 4},
                         {"X0404190001", 4},
                         {"X0404190005 ", 4},
                         {"X0404190005", 3},
                         {QString(), 2}});
}

} // namespace

class TestDocumentRandom : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void randomActionsKeepTheTotals_data();
    void randomActionsKeepTheTotals();

private:
    void act(int action);
    void check(int step, int action);

    DocumentFixture* m_f = nullptr;
    const documents::DocumentKind* m_kind = nullptr;
    QRandomGenerator m_random;
    int m_mostDocuments = 0;
    QStringList m_unheld; // the lines no header held before the walk
};

void TestDocumentRandom::randomActionsKeepTheTotals_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("older"); // the file holds what an older version left
    quint32 seed = 20040419;
    for (const documents::DocumentKind& kind : documents::documentKinds())
        QTest::newRow(qPrintable(kind.windowName)) << kind.windowName << seed++ << false;
    for (const QString window : {"CK_cprk_Djb", "CK_CpCk_DjB"})
        QTest::addRow("%s, an older file", qPrintable(window)) << window << seed++ << true;
}

void TestDocumentRandom::randomActionsKeepTheTotals() {
    QFETCH(QString, window);
    QFETCH(quint32, seed);
    QFETCH(bool, older);
    DocumentFixture fixture;
    m_f = &fixture;
    m_kind = documents::documentKind(window);
    m_random.seed(seed);
    m_mostDocuments = 0;
    db::exec("INSERT INTO sys_ylmc_b (cpbh, cplb, cpmc, gg, caizh, yanse, dw, kcsx, kcxx) VALUES "
             "('Y0001', '板材', 'Table top', '18mm', '橡木', '原色', '张', '100', '5'), "
             "('Y0002', '五金', 'Chair leg', '40cm', '钢', '黑', '根', '', '')");
    if (older)
        plantOlderFile(*m_kind);
    m_unheld = linesNoHeaderHolds(*m_kind);
    fixture.open(window);
    for (int step = 0; step < kActions; ++step) {
        const int action = int(m_random.bounded(15));
        act(action);
        check(step, action);
        if (QTest::currentTestFailed())
            return;
    }
    // The walk must have reached the states it is meant to test.
    QVERIFY(m_mostDocuments > 1);
}

void TestDocumentRandom::act(int action) {
    DocumentFixture& f = *m_f;
    grid::BoundGrid* lines = f.lines();
    const int rows = lines->model()->rowCount();
    const auto anyOf = [this](const QStringList& values) {
        return values.at(int(m_random.bounded(int(values.size()))));
    };
    switch (action) {
    case 0: {
        f.button("Cmdadd")->click();
        break;
    }
    case 1: { // pick an item from the picker
        const int shown = f.picker()->model()->rowCount();
        if (f.picker()->isVisible() && shown > 0)
            f.pick(int(m_random.bounded(shown)));
        break;
    }
    case 2: // type a name
        if (lines->isEditable() && rows > 0)
            f.typeCell(int(m_random.bounded(rows)), "cpmc", anyOf({"Tab", "Chair", "Desk", "leg", ""}));
        break;
    case 3: // type a quantity
        if (lines->isEditable() && rows > 0)
            f.typeCell(int(m_random.bounded(rows)), "sl", anyOf({"1", "2", "7", "2.5", "-3", "0.1", ""}));
        break;
    case 4: { // type over the number, then leave the box as the operator would
        QLineEdit* number = f.numberBox();
        if (number->isReadOnly())
            break;
        const db::RecordSet stored = db::query(
            QStringLiteral("SELECT %1 AS n FROM %2").arg(m_kind->numberColumn(), m_kind->headerTable));
        QString text = anyOf({"X0404190077", " X0404190078 ", "", "  ", "x0404190077"});
        if (stored.recordCount() > 0 && m_random.bounded(2) == 0)
            text = anyOf({"", " "}) +
                   db::vbText(stored.valueAt(int(m_random.bounded(stored.recordCount())), "n")) +
                   anyOf({"", " "});
        number->setText(text);
        QFocusEvent focusOut(QEvent::FocusOut);
        QApplication::sendEvent(number, &focusOut);
        break;
    }
    case 5: { // choose a warehouse from the list
        QComboBox* warehouse = f.warehouseBox();
        if (warehouse->isEnabled() && warehouse->count() > 0) {
            const int index = int(m_random.bounded(warehouse->count()));
            warehouse->setCurrentIndex(index);
            emit warehouse->activated(index);
        }
        break;
    }
    case 6: { // select a line by its row header and delete it
        QHeaderView* header = lines->verticalHeader();
        if (rows == 0)
            break;
        const int row = int(m_random.bounded(rows));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(4, header->sectionViewportPosition(row) + 4));
        QTest::keyClick(lines, Qt::Key_Delete);
        break;
    }
    case 7:
        f.button("CmdOK")->click();
        break;
    case 8:
        f.button("Cmdcancel")->click();
        break;
    case 9:
        f.button("Cmdedit")->click();
        break;
    case 10:
        f.prompter.answers = {m_random.bounded(3) == 0 ? ui::Answer::No : ui::Answer::Yes};
        f.button("Cmddelete")->click();
        f.prompter.answers.clear();
        break;
    case 11:
        f.button(anyOf({"cmdqd", "cmdxq", "cmdnext", "cmdmd"}).toLatin1().constData())->click();
        break;
    case 12:
        f.window()
            ->findChild<QDateEdit*>("DTPicker1")
            ->setDate(QDate(2004, 4, 18 + int(m_random.bounded(3))));
        break;
    case 13: // date a new or edited document on another day
        if (!f.dateBox()->isReadOnly())
            f.dateBox()->setText(anyOf({"04-18-2004", "04-19-2004", "04-20-2004"}));
        break;
    case 14: // choose another goods type, in either state
        if (m_kind->hasGoodsType())
            f.window()->findChild<QRadioButton*>(anyOf({"Op1", "Op2", "Op3"}))->click();
        break;
    }
}

void TestDocumentRandom::check(int step, int action) {
    DocumentFixture& f = *m_f;
    const bool editing = f.window()->isChanging();
    const QString where = QStringLiteral("step %1, action %2").arg(step).arg(action);
    for (const ui::Message& message : f.prompter.messages)
        QVERIFY2(message.icon != ui::Icon::None, qPrintable(where + ": failure " + message.text));
    f.prompter.messages.clear();

    const QString wrong = stockMismatch(m_kind->stockClass);
    QVERIFY2(wrong.isEmpty(), qPrintable(where + ":\n" + wrong));
    // A backup taken now, in the middle of a change or not, is a file a restore takes.
    const QString refused = restoreRefusal();
    QVERIFY2(refused.isEmpty(), qPrintable(where + ": " + refused));

    if (m_kind
            ->hasGoodsType()) { // a picked line carries one of the goods types, a semi-finished one no colour
        const int mismatched =
            db::query(
                QStringLiteral("SELECT count(*) AS n FROM %1 WHERE (cpbh IS NOT NULL AND cp_lx IS NULL) "
                               "OR cp_lx NOT IN ('成品', '半成品', '原材料') "
                               "OR (cp_lx = '半成品' AND yanse <> '无')")
                    .arg(m_kind->linesTable))
                .value("n")
                .toInt();
        QVERIFY2(mismatched == 0,
                 qPrintable(where + QStringLiteral(": %1 lines of another goods type").arg(mismatched)));
    }
    if (editing)
        return;
    m_mostDocuments = qMax(m_mostDocuments, DocumentFixture::count(m_kind->headerTable));
    // Lines no header holds are never moved, changed or made; a new document taking their number may
    // delete them.
    const QStringList unheld = linesNoHeaderHolds(*m_kind);
    for (const QString& line : unheld)
        QVERIFY2(m_unheld.contains(line), qPrintable(where + ": a line without a header: " + line));
    m_unheld = unheld;
    // The grid lists the lines under the current document's number as stored; a document without one
    // holds none.
    const db::DataControl* header = f.list()->control();
    const QVariant number = header->hasCurrent() ? header->value(m_kind->numberColumn()) : QVariant();
    const int listed = db::query(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE %2 = ?")
                                     .arg(m_kind->linesTable, m_kind->numberColumn()),
                                 {number})
                           .value("n")
                           .toInt();
    QVERIFY2(f.lines()->control()->recordCount() == listed,
             qPrintable(where + ": the grid lists other lines"));
}

QTEST_MAIN(TestDocumentRandom)
#include "tst_documentrandom.moc"
