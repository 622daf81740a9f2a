// A seeded walk of random actions through every document window (RandomWalk: a disabled or hidden
// button is pressed too, as from outside the window), checking after each step that the stock totals are
// exactly what the stored documents say (one the journal of open entries holds as edited is out of
// them), and that back in the browse mode no line the walk stored lies under a number that no header
// holds, and the grid lists the lines the current document holds.
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/vbtext.h"
#include "app/grid/boundgrid.h"
#include "documents/documentkind.h"
#include "documents/windows/documentwindow.h"
#include "posting/stockposting.h"
#include "tests/documents/documentfixture.h"
#include "tests/documents/olderfile.h"
#include "tests/documents/stockbalance.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/randomwalk.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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
    void addTyping(RandomWalk& walk);
    void check(int step);

    DocumentFixture* m_f = nullptr;
    const documents::DocumentKind* m_kind = nullptr;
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

// The window's buttons are pressed as the walk presses them: a disabled or hidden one as a program
// working the window from outside would, which the window must refuse by itself.
void TestDocumentRandom::randomActionsKeepTheTotals() {
    QFETCH(QString, window);
    QFETCH(quint32, seed);
    QFETCH(bool, older);
    DocumentFixture fixture;
    m_f = &fixture;
    m_kind = documents::documentKind(window);
    m_mostDocuments = 0;
    db::exec("INSERT INTO sys_ylmc_b (cpbh, cplb, cpmc, gg, caizh, yanse, dw, kcsx, kcxx) VALUES "
             "('Y0001', '板材', 'Table top', '18mm', '橡木', '原色', '张', '100', '5'), "
             "('Y0002', '五金', 'Chair leg', '40cm', '钢', '黑', '根', '', '')");
    if (older)
        plantOlderFile(*m_kind);
    m_unheld = linesNoHeaderHolds(*m_kind);
    fixture.open(window);
    RandomWalk walk(
        fixture.window(),
        {"Cmdadd", "CmdOK", "Cmdcancel", "Cmdedit", "Cmddelete", "cmdqd", "cmdxq", "cmdnext", "cmdmd"}, seed);
    walk.answerAtRandom(fixture.prompter);
    addTyping(walk);
    walk.walk(kActions, [this](int step) { check(step); });
    if (QTest::currentTestFailed())
        return;
    // The walk must have reached the states it is meant to test.
    QVERIFY(m_mostDocuments > 1);
}

// What the clerk does besides pressing the window's buttons; typing twice as likely as a press.
void TestDocumentRandom::addTyping(RandomWalk& walk) {
    DocumentFixture& f = *m_f;
    grid::BoundGrid* lines = f.lines();
    const auto anyOf = [](QRandomGenerator& random, const QStringList& values) {
        return values.at(int(random.bounded(int(values.size()))));
    };
    walk.add([&f](QRandomGenerator& random) { // pick an item from the picker
        const int shown = f.picker()->model()->rowCount();
        if (f.picker()->isVisible() && shown > 0)
            f.pick(int(random.bounded(shown)));
    });
    walk.add(
        [&f, lines, anyOf](QRandomGenerator& random) { // type a name
            const int rows = lines->model()->rowCount();
            if (lines->isEditable() && rows > 0)
                f.typeCell(int(random.bounded(rows)), "cpmc",
                           anyOf(random, {"Tab", "Chair", "Desk", "leg", ""}));
        },
        2);
    walk.add(
        [&f, lines, anyOf](QRandomGenerator& random) { // type a quantity
            const int rows = lines->model()->rowCount();
            if (lines->isEditable() && rows > 0)
                f.typeCell(int(random.bounded(rows)), "sl",
                           anyOf(random, {"1", "2", "7", "2.5", "-3", "0.1", ""}));
        },
        2);
    walk.add([this, &f, anyOf](QRandomGenerator& random) { // type over the number, then leave the box
        QLineEdit* number = f.numberBox();
        if (number->isReadOnly())
            return;
        const db::RecordSet stored = db::query(
            QStringLiteral("SELECT %1 AS n FROM %2").arg(m_kind->numberColumn(), m_kind->headerTable));
        QString text = anyOf(random, {"X0404190077", " X0404190078 ", "", "  ", "x0404190077"});
        if (stored.recordCount() > 0 && random.bounded(2) == 0)
            text = anyOf(random, {"", " "}) +
                   db::vbText(stored.valueAt(int(random.bounded(stored.recordCount())), "n")) +
                   anyOf(random, {"", " "});
        number->setText(text);
        QFocusEvent focusOut(QEvent::FocusOut);
        QApplication::sendEvent(number, &focusOut);
    });
    walk.add([&f](QRandomGenerator& random) { // choose a warehouse from the list
        QComboBox* warehouse = f.warehouseBox();
        if (warehouse->isEnabled() && warehouse->count() > 0) {
            const int index = int(random.bounded(warehouse->count()));
            warehouse->setCurrentIndex(index);
            emit warehouse->activated(index);
        }
    });
    walk.add([lines](QRandomGenerator& random) { // select a line by its row header and delete it
        QHeaderView* header = lines->verticalHeader();
        const int rows = lines->model()->rowCount();
        if (rows == 0)
            return;
        const int row = int(random.bounded(rows));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(4, header->sectionViewportPosition(row) + 4));
        QTest::keyClick(lines, Qt::Key_Delete);
    });
    walk.add([&f](QRandomGenerator& random) { // list another day
        f.window()->findChild<QDateEdit*>("DTPicker1")->setDate(QDate(2004, 4, 18 + int(random.bounded(3))));
    });
    walk.add([&f, anyOf](QRandomGenerator& random) { // date a new or edited document on another day
        if (!f.dateBox()->isReadOnly())
            f.dateBox()->setText(anyOf(random, {"04-18-2004", "04-19-2004", "04-20-2004"}));
    });
    if (m_kind->hasGoodsType()) // choose another goods type, in either state
        walk.add([&f, anyOf](QRandomGenerator& random) {
            f.window()->findChild<QRadioButton*>(anyOf(random, {"Op1", "Op2", "Op3"}))->click();
        });
}

void TestDocumentRandom::check(int step) {
    DocumentFixture& f = *m_f;
    const bool editing = f.window()->isChanging();
    const QString where = QStringLiteral("step %1").arg(step);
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
