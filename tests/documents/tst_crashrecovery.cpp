// A clerk's process is killed at random moments of its work in a document window; after each kill the
// start-up's recovery runs on the file, which must then be intact, with the stock totals equal to the
// stored documents, no line without its header and no entry left open. The test runs itself as the
// clerk: `tst_crashrecovery --work <database> <window> <seed>`.
#include "app/db/database.h"
#include "app/db/datacontrol.h"
#include "app/db/sql.h"
#include "app/grid/boundgrid.h"
#include "documents/documentkind.h"
#include "documents/documentnumbering.h"
#include "documents/openentries.h"
#include "documents/windows/documentwindow.h"
#include "tests/documents/documentfixture.h"
#include "tests/documents/stockbalance.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

namespace {

constexpr int kTrials = 50;
// Kills after those, at once, at a phase no kill has struck yet: a short phase may have been missed.
constexpr int kMostExtraTrials = 20;
// What the clerk does, in the order of a round; the clerk says each before it begins it.
const QStringList kPhases{"add",  "lines",      "renumber",    "cancel new",   "confirm",
                          "edit", "edit lines", "cancel edit", "confirm edit", "delete"};
// Two windows that share a stock class, so the totals are receipts minus issues.
const QStringList kWindows{"CK_cprk_Djb", "CK_CpCk_DjB"};

// A number no header holds, to type over a new document's.
QString unusedNumber(const documents::DocumentKind& kind, QRandomGenerator& random) {
    QString number;
    do
        number = kind.letter + QStringLiteral("0404199%1").arg(random.bounded(1000), 3, 10, QLatin1Char('0'));
    while (documents::numberExists(kind, number));
    return number;
}

// The clerk: works one document window on the seeded database, round after round, until it is killed.
int work(const QString& database, const QString& window, quint32 seed) {
    DocumentFixture f(database);
    f.open(window);
    const documents::DocumentKind& kind = f.window()->kind();
    QRandomGenerator random(seed);
    QTextStream out(stdout);
    const auto phase = [&](const char* name) {
        for (const ui::Message& message : std::as_const(f.prompter.messages))
            if (message.icon == ui::Icon::None)
                out << "failure " << message.text << '\n';
        f.prompter.messages.clear();
        out << "phase " << name << Qt::endl; // flushed: the parent reads it at once
    };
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
        if (random.bounded(2)) {
            phase("renumber");
            f.text(0)->setText(unusedNumber(kind, random)); // as a paste: the focus stays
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
    QRandomGenerator random(20040419);
    QMap<QString, int> killedIn;
    int putRight = 0;
    const auto unstruck = [&] {
        for (const QString& phase : kPhases)
            if (!killedIn.contains(phase))
                return phase;
        return QString();
    };
    int trial = 0;
    for (; trial < kTrials || (!unstruck().isEmpty() && trial < kTrials + kMostExtraTrials); ++trial) {
        const bool extra = trial >= kTrials;
        const QString target = extra ? unstruck() : kPhases.at(trial % kPhases.size());
        const QString window = kWindows.at(trial / kPhases.size() % kWindows.size());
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

        // The next start.
        db::Database::open(path);
        if (!documents::finishOpenEntries().isEmpty())
            ++putRight;
        const QString where = QStringLiteral("trial %1, %2, killed in %3").arg(trial).arg(window, last);
        QCOMPARE(db::columnValues("PRAGMA integrity_check"), QStringList{"ok"});
        const QString wrong = stockMismatch(posting::StockClassCode::Finished);
        QVERIFY2(wrong.isEmpty(), qPrintable(where + ":\n" + wrong));
        for (const QString& name : kWindows)
            QVERIFY2(unheldLines(*documents::documentKind(name)) == 0,
                     qPrintable(where + ": lines without a header"));
        QVERIFY2(DocumentFixture::count("open_entries") == 0, qPrintable(where + ": an entry left open"));
    }
    QStringList landed;
    for (auto phase = killedIn.cbegin(); phase != killedIn.cend(); ++phase)
        landed << QStringLiteral("%1 %2").arg(phase.key()).arg(phase.value());
    qInfo().noquote() << trial << "kills, by the phase they struck:" << landed.join(", ") << "-" << putRight
                      << "starts put something right";
    // Every phase was struck, so every kind of entry was left open at least once.
    for (const QString& phase : kPhases)
        QVERIFY2(killedIn.contains(phase), qPrintable("no kill struck " + phase));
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
