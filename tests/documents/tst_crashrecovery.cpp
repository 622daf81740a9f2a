// A clerk's process is killed at random moments of its work in a document window or a catalogue; after
// each kill the start-up's recovery runs on the file, which must then be intact, with the stock totals
// equal to the stored documents (one recorded as edited is out of them), no document or catalogue line
// without its header but those an older file held from the start, and no entry left open. The file holds
// what older versions left: documents without a number, under the empty one, under a blank and with a
// blank after the number. The test runs itself as the clerk:
// `tst_crashrecovery --work <database> <window> <seed>`.
#include "app/db/file/database.h"
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/grid/boundgrid.h"
#include "documents/documentkind.h"
#include "documents/documentnumbering.h"
#include "documents/windows/documentwindow.h"
#include "masterdata/cataloguekind.h"
#include "masterdata/windows/cataloguewindow.h"
#include "program/windowset.h"
#include "tests/documents/documentfixture.h"
#include "tests/documents/olderfile.h"
#include "tests/documents/stockbalance.h"
#include "tests/support/gridtyping.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

namespace {

// What the clerk does, in the order of a round; the clerk says each before it begins it.
const QStringList kDocumentPhases{"add",     "lines",      "empty number", "renumber",    "cancel new",
                                  "confirm", "edit",       "edit lines",   "cancel edit", "confirm edit",
                                  "delete",  "older edit", "older cancel"};
const QStringList kCataloguePhases{"item add",  "item lines",      "item cancel", "item confirm",
                                   "item copy", "item copy lines", "copy cancel", "copy confirm"};
// Two document windows that share a stock class, so the totals are receipts minus issues, and both
// catalogues.
const QStringList kDocumentWindows{"CK_cprk_Djb", "CK_CpCk_DjB"};
const QStringList kCatalogueWindows{"yy_cpbj", "sYs_YlMC"};

// Every window with every phase of its work, each the target of a kill in turn.
QList<QPair<QString, QString>> plan() {
    QList<QPair<QString, QString>> targets;
    for (const QString& window : kDocumentWindows)
        for (const QString& phase : kDocumentPhases)
            targets.append({window, phase});
    for (const QString& window : kCatalogueWindows)
        for (const QString& phase : kCataloguePhases)
            targets.append({window, phase});
    return targets;
}

// Twice round the plan.
const int kTrials = 2 * int(plan().size());
// Kills after those, at once, at a phase no kill has struck yet: a short phase may have been missed.
constexpr int kMostExtraTrials = 20;

// A number no header holds, to type over a new document's.
QString unusedNumber(const documents::DocumentKind& kind, QRandomGenerator& random) {
    QString number;
    do
        number = kind.letter + QStringLiteral("0404199%1").arg(random.bounded(1000), 3, 10, QLatin1Char('0'));
    while (documents::numberExists(kind, number));
    return number;
}

// Says the phase the clerk begins, after any failure shown since the last: the parent reads both at once.
void sayPhase(ScriptedPrompter& prompter, const char* name) {
    QTextStream out(stdout);
    for (const ui::Message& message : std::as_const(prompter.messages))
        if (message.icon == ui::Icon::None)
            out << "failure " << message.text << '\n';
    prompter.messages.clear();
    out << "phase " << name << Qt::endl;
}

// The clerk: works one catalogue on the seeded database, round after round, until it is killed.
int workCatalogue(const QString& database, const QString& window, quint32 seed) {
    DocumentFixture f(database);
    masterdata::CatalogueWindow catalogue(*masterdata::catalogueKind(window));
    catalogue.show();
    QRandomGenerator random(seed);
    const auto phase = [&](const char* name) { sayPhase(f.prompter, name); };
    auto* lines = catalogue.findChild<grid::BoundGrid*>("TDBGrid1");
    const auto typeLines = [&] {
        for (int i = 0, count = 1 + int(random.bounded(4)); i < count; ++i) {
            const int row = lines->model()->rowCount() - 1; // the blank new row
            typeIntoCell(lines, row, "gg", QStringLiteral("S%1").arg(i));
            typeIntoCell(lines, row, "caizh", "X");
        }
    };
    const auto end = [&](const char* cancel, const char* confirm) {
        const bool cancelled = random.bounded(3) == 0;
        phase(cancelled ? cancel : confirm);
        catalogue.button(cancelled ? "Cmdcancel" : "CmdOK")->click();
    };
    for (;;) {
        phase("item add");
        catalogue.button("Cmdadd")->click();
        catalogue.findChild<QLineEdit*>("Text_1")->setText(
            QStringLiteral("Item %1").arg(random.bounded(100)));
        phase("item lines");
        typeLines();
        end("item cancel", "item confirm");
        phase("item copy");
        catalogue.copyItem();
        if (random.bounded(2)) {
            phase("item copy lines");
            typeLines();
        }
        end("copy cancel", "copy confirm");
    }
}

// The clerk: works one document window on the seeded database, round after round, until it is killed.
int work(const QString& database, const QString& window, quint32 seed) {
    if (masterdata::catalogueKind(window))
        return workCatalogue(database, window, seed);
    DocumentFixture f(database);
    f.open(window);
    const documents::DocumentKind& kind = f.window()->kind();
    QRandomGenerator random(seed);
    const auto phase = [&](const char* name) { sayPhase(f.prompter, name); };
    const auto addLine = [&] {
        f.enterLine(f.lines()->model()->rowCount() - 1, random.bounded(2) ? "Table" : "Chair",
                    QString::number(1 + random.bounded(20)));
    };
    for (;;) {
        phase("add");
        f.button("Cmdadd")->click();
        phase("lines");
        for (int i = 0, lines = 1 + int(random.bounded(8)); i < lines; ++i)
            addLine();
        // An emptied number box takes no line from the stored document under the empty number; confirm
        // refuses it, so a number is typed after it.
        const bool emptied = random.bounded(3) == 0;
        if (emptied) {
            phase("empty number");
            f.numberBox()->setText(QString());
        }
        if (emptied || random.bounded(2)) {
            phase("renumber");
            f.numberBox()->setText(unusedNumber(kind, random)); // as a paste: the focus stays
        }
        if (random.bounded(4) == 0) {
            phase("cancel new");
            f.button("Cmdcancel")->click();
            continue;
        }
        phase("confirm");
        f.button("CmdOK")->click();
        phase("edit");
        f.button("Cmdedit")->click();
        phase("edit lines");
        if (const int rows = f.lines()->control()->recordCount(); rows > 0)
            f.typeCell(int(random.bounded(rows)), "sl", QString::number(1 + random.bounded(20)));
        addLine();
        if (random.bounded(2)) {
            phase("cancel edit");
            f.button("Cmdcancel")->click();
        } else {
            phase("confirm edit");
            f.button("CmdOK")->click();
        }
        if (random.bounded(2)) {
            phase("delete");
            f.prompter.answers = {ui::Answer::Yes};
            f.button("Cmddelete")->click();
        }
        phase("older edit"); // one of the day's first documents, those of the older file among them
        f.button("cmdqd")->click();
        for (int i = 0, moves = int(random.bounded(5)); i < moves; ++i)
            f.button("cmdnext")->click();
        f.button("Cmdedit")->click();
        phase("older cancel");
        f.button("Cmdcancel")->click();
    }
}

} // namespace

class TestCrashRecovery : public QObject {
    Q_OBJECT
private slots:
    void killsLeaveNothingTheStartUpCannotPutRight();
};

void TestCrashRecovery::killsLeaveNothingTheStartUpCannotPutRight() {
    DocumentFixture seeded;
    const QString path = seeded.database.path();
    // The fixture's catalogue lines get their items.
    for (const masterdata::CatalogueKind& kind : masterdata::catalogueKinds())
        db::exec(QStringLiteral("INSERT INTO %1 (cpbh, cplb, cpmc) SELECT cpbh, min(cplb), min(cpmc) FROM %2 "
                                "GROUP BY cpbh")
                     .arg(kind.headerTable, kind.linesTable));
    QStringList unheld; // what the older file holds without a header, which no kill may add to
    for (const QString& window : kDocumentWindows) {
        const documents::DocumentKind& kind = *documents::documentKind(window);
        plantOlderDocuments(kind, {QVariant(), "", " ", "X0404190005 "},
                            {{"", 4}, {" ", 4}, {"X0404190005 ", 4}, {"X0404190005", 3}, {QString(), 2}});
        unheld += linesNoHeaderHolds(kind);
    }
    const QList<QPair<QString, QString>> targets = plan();
    QRandomGenerator random(20040419);
    QMap<QString, int> killedIn;
    int putRight = 0;
    const auto unstruck = [&] {
        for (const auto& target : targets)
            if (!killedIn.contains(target.second))
                return target;
        return QPair<QString, QString>();
    };
    int trial = 0;
    for (; trial < kTrials || (!unstruck().first.isEmpty() && trial < kTrials + kMostExtraTrials); ++trial) {
        const bool extra = trial >= kTrials;
        const auto [window, target] = extra ? unstruck() : targets.at(trial % targets.size());
        QProcess clerk;
        clerk.start(QCoreApplication::applicationFilePath(),
                    {"--work", path, window, QString::number(20040419 + trial)});
        QVERIFY(clerk.waitForStarted());
        QString last;
        QStringList failures;
        const auto read = [&] {
            while (clerk.canReadLine()) {
                const QString line = QString::fromUtf8(clerk.readLine()).trimmed();
                if (line.startsWith("phase "))
                    last = line.mid(6);
                else if (line.startsWith("failure "))
                    failures << line;
            }
        };
        QElapsedTimer waited;
        waited.start();
        while (last != target && clerk.state() == QProcess::Running && waited.elapsed() < 20000) {
            clerk.waitForReadyRead(50);
            read();
        }
        QVERIFY2(last == target,
                 qPrintable(QStringLiteral("trial %1 never reached %2").arg(trial).arg(target)));
        // Anywhere in the phase: at once, or up to 20 ms into it.
        if (!extra)
            QThread::usleep(random.bounded(2) ? random.bounded(1000) : random.bounded(20000));
        clerk.kill(); // SIGKILL
        QVERIFY(clerk.waitForFinished());
        read();
        QCOMPARE(clerk.exitStatus(), QProcess::CrashExit);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        ++killedIn[last];

        // The file a crash leaves is one a restore takes: its open entries count as the start finishes them.
        db::Database::open(path);
        const QString where = QStringLiteral("trial %1, %2, killed in %3").arg(trial).arg(window, last);
        const QString refused = restoreRefusal();
        QVERIFY2(refused.isEmpty(), qPrintable(where + ": " + refused));
        // The next start.
        const db::FinishedEntries finished = program::finishOpenEntries(db::Finishing::AtStart);
        if (!finished.putRight.isEmpty())
            ++putRight;
        QVERIFY2(finished.leftOpen.isEmpty(), qPrintable(where + ": " + finished.leftOpen));
        QCOMPARE(db::columnValues("PRAGMA integrity_check"), QStringList{"ok"});
        const QString wrong = stockMismatch(posting::StockClassCode::Finished);
        QVERIFY2(wrong.isEmpty(), qPrintable(where + ":\n" + wrong));
        QStringList leftUnheld;
        for (const QString& name : kDocumentWindows)
            leftUnheld += linesNoHeaderHolds(*documents::documentKind(name));
        QVERIFY2(leftUnheld == unheld,
                 qPrintable(where + ": lines without a header: " + leftUnheld.join(", ")));
        for (const masterdata::CatalogueKind& kind : masterdata::catalogueKinds())
            QVERIFY2(
                db::query(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE cpbh IS NULL OR cpbh NOT IN "
                                         "(SELECT cpbh FROM %2 WHERE cpbh IS NOT NULL)")
                              .arg(kind.linesTable, kind.headerTable))
                        .value("n")
                        .toInt() == 0,
                qPrintable(where + ": catalogue lines without their item"));
        QVERIFY2(DocumentFixture::count("open_entries") == 0, qPrintable(where + ": an entry left open"));
    }
    QStringList landed;
    for (auto phase = killedIn.cbegin(); phase != killedIn.cend(); ++phase)
        landed << QStringLiteral("%1 %2").arg(phase.key()).arg(phase.value());
    qInfo().noquote() << trial << "kills, by the phase they struck:" << landed.join(", ") << "-" << putRight
                      << "starts put something right";
    // Every phase was struck, so every kind of entry was left open at least once.
    for (const auto& target : targets)
        QVERIFY2(killedIn.contains(target.second), qPrintable("no kill struck " + target.second));
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments.at(1) == u"--work")
        return work(arguments.at(2), arguments.at(3), arguments.at(4).toUInt());
    TestCrashRecovery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashrecovery.moc"
