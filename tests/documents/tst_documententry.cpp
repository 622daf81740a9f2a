// The document rules through the entry unit alone, without a window: sequences of actions and what
// they leave stored (headers, lines, stock totals) and open.
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/entryjournal.h"
#include "app/db/statements/sql.h"
#include "documents/cataloguesearch.h"
#include "documents/documententry.h"
#include "documents/openentries.h"
#include "tests/documents/documentfixture.h"
#include "tests/documents/stockbalance.h"
#include "tests/support/readrefusal.h"

#include <QtTest>
#include <functional>

using documents::DocumentEntry;
using Open = DocumentEntry::Open;
using Refusal = DocumentEntry::Refusal;
using Steps = std::function<void(DocumentEntry&)>;

// A sequence of actions on the entry of finished-product receipts, and what it leaves stored, in the
// order it was stored.
struct Sequence {
    // Runs before the entry lists today's documents.
    QStringList setup = {}; // statements run first
    Steps steps = {};
    // Read by queryRows in id order, where a NULL column shows as NULL.
    QStringList headers = {}; // number|date|type|warehouse|remark
    QStringList lines = {};   // number|code|name|quantity|warehouse
    QStringList totals = {};  // name|warehouse|quantity
    // Compared with the entry's number; it is empty when no document is current.
    QString number = {};      // the current document's
    Open open = Open::None;
    QStringList journal = {}; // the entries recorded as open: number|new or edited
};
// Registers Sequence so that it can be a QTest data column.
Q_DECLARE_METATYPE(Sequence)

namespace {

// The day every new document is added on. Its digits appear in the expected numbers, as in
// R0404190001.
const QDate today(2004, 4, 19);

QString storedLine(const QString& column) {
    // Reads one column from the receipt lines in id order. The checks that use it have one line
    // stored.
    return db::query(QStringLiteral("SELECT %1 AS v FROM ck_cprk_b ORDER BY id").arg(column)).text("v");
}

// A line as the picker fills it: the first item whose name contains the text, then its quantity.
void line(DocumentEntry& e, const QString& name, double quantity) {
    // The row index equals the line count, so the pick fills a new row after the last one with the
    // first catalogue item whose name contains the text.
    e.pickItem(e.lines()->recordCount(), documents::searchCatalogue(documents::Catalogue::Products, name), 0,
               nullptr);
    e.lines()->setValue("sl", quantity);
}

// A new document with one line, confirmed.
void document(DocumentEntry& e, const QString& name, double quantity) {
    e.addDocument(today);
    line(e, name, quantity);
    e.confirmDocument();
}

// The stored documents of the entry's kind given the number, as an older version left them.
void renumberStored(const DocumentEntry& e, const QString& number) {
    // Every row of both the header and the lines table gets the number, not only the current
    // document's rows.
    for (const QString& table : {e.kind().headerTable, e.kind().linesTable})
        db::exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, e.kind().numberColumn()), {number});
}

// Passes only when the action throws a DbError with exactly this description; an action that
// returns fails the test.
void fails(const QString& description, const std::function<void()>& action) {
    try {
        action();
        QFAIL("the action took effect");
    } catch (const db::DbError& error) {
        QCOMPARE(error.description(), description);
    }
}

void refuseWith(const QString& trigger) {
    // The temporary trigger is always named refuse, so a step can drop it by that name. The
    // argument gives its timing and table, such as "BEFORE UPDATE ON ck_cp_hzk".
    db::exec(QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'locked'); END")
                 .arg(trigger));
}

} // namespace

class TestDocumentEntry : public QObject {
    Q_OBJECT
private slots:
    // Each data row starts on a newly seeded database with a new entry for finished-product
    // receipts.
    void init() {
        m_f = new DocumentFixture;
        m_entry = new DocumentEntry(*documents::documentKind("CK_cprk_Djb"));
    }
    void cleanup() {
        // The entry is deleted before the fixture that holds its database.
        delete m_entry;
        delete m_f;
    }

    void sequences_data();
    void sequences();
    void cancelWithoutTheWindow_data();
    void cancelWithoutTheWindow();
    void valueListsNameWarehousesAndStorekeepers();

private:
    DocumentFixture* m_f = nullptr;
    DocumentEntry* m_entry = nullptr;
};

void TestDocumentEntry::sequences_data() {
    QTest::addColumn<Sequence>("sequence");

    // Expected header rows as number|date|type|warehouse|remark, for a document the entry filled
    // itself; the remark is NULL.
    const QString r1 = "R0404190001|2004-04-19|生产入库|成品仓库|NULL";
    const QString r2 = "R0404190002|2004-04-19|生产入库|成品仓库|NULL";
    const QString table3 = "R0404190001|P0001|Table|3|成品仓库";
    // A header with no type or warehouse, as a hand-written insert leaves it.
    const QString storedHeader = "INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404190001', '2004-04-19')";
    // A sequence that ends with one document stored and posted: 3 tables in the first warehouse.
    const auto leavesOneDocument = [&](const Steps& steps) {
        // The expectation of a row that ends with R0404190001 stored, holding one line of 3 Tables
        // posted, and no entry open.
        return Sequence{.steps = steps,
                        .headers = {r1},
                        .lines = {table3},
                        .totals = {"Table|成品仓库|3"},
                        .number = "R0404190001"};
    };
    // The expected refusal adds the item name before this text and, for a finite quantity, the
    // quantity too.
    const QString range =
        QStringLiteral("超出了库存能记的范围（-999,999,999 到 999,999,999），库存没有变动。请改正数量。");

    QTest::newRow("a new document is numbered and filled, and waits for confirm") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                // The new document gets today's date and the default type and warehouse, but no
                // storekeeper. It is journalled as new before any confirm.
                e.addDocument(today);
                QCOMPARE(e.header()->text("djrq"), QStringLiteral("2004-04-19"));
                QCOMPARE(e.header()->text("rklx"), QStringLiteral("生产入库"));
                QCOMPARE(e.header()->text("ckmc"), QStringLiteral("成品仓库"));
                QCOMPARE(e.header()->text("cgy"), QString());
            },
        .number = "R0404190001",
        .open = Open::New,
        .journal = {"R0404190001|new"},
    };
    QTest::newRow("confirm stores the document and posts it")
        << leavesOneDocument([](DocumentEntry& e) { document(e, "Tab", 3); });
    // The second document takes 0002, the totals add up to 3 + 2 = 5, and the last one confirmed
    // stays current.
    QTest::newRow("the next document takes the next number and is posted too") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                document(e, "Tab", 2);
            },
        .headers = {r1, r2},
        .lines = {table3, "R0404190002|P0001|Table|2|成品仓库"},
        .totals = {"Table|成品仓库|5"},
        .number = "R0404190002",
    };
    QTest::newRow("edit takes the lines out") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                // The edit takes the 3 Tables out of the totals, which drop to 0, while the line
                // stays stored; the journal records the entry as edited.
                e.editDocument();
            },
        .headers = {r1},
        .lines = {table3},
        .totals = {"Table|成品仓库|0"},
        .number = "R0404190001",
        .open = Open::Edited,
        .journal = {"R0404190001|edited"},
    };
    QTest::newRow("confirm of an edit posts the change") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                e.editDocument();
                e.lines()->moveTo(0);
                // Confirming 5 gives totals of 5, not 8, because the edit had already taken the 3
                // out.
                e.lines()->setValue("sl", 5);
                e.confirmDocument();
            },
        .headers = {r1},
        .lines = {"R0404190001|P0001|Table|5|成品仓库"},
        .totals = {"Table|成品仓库|5"},
        .number = "R0404190001",
    };
    QTest::newRow("a line deleted during an edit is stored at once and out of the totals at confirm")
        << Sequence{
               .steps =
                   [](DocumentEntry& e) {
                       e.addDocument(today);
                       line(e, "Tab", 3);
                       line(e, "Chair", 2);
                       e.confirmDocument();
                       e.editDocument();
                       e.lines()->moveTo(0);
                       // The delete reaches the lines table at once, as the next check shows.
                       // Table stays at 0 because the confirm reposts only the Chair line that is
                       // left.
                       e.lines()->deleteCurrent();
                       QCOMPARE(queryRows("SELECT cpmc FROM ck_cprk_b"), QStringList{"Chair"});
                       e.confirmDocument();
                   },
               .headers = {r1},
               .lines = {"R0404190001|P0002|Chair|2|成品仓库"},
               .totals = {"Table|成品仓库|0", "Chair|成品仓库|2"},
               .number = "R0404190001",
           };
    // An older version left a document without a number; the number of the new one is cleared while its
    // lines are typed. Its cancel takes the lines typed for it, not the stored document's.
    QTest::newRow("cancel removes the lines typed, though a stored document holds their number") << Sequence{
        .setup = {"INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('', '2004-04-19')",
                  "INSERT INTO ck_cprk_b (rkdh, cpbh, cpmc, sl, ckmc) VALUES ('', 'P0002', 'Chair', 1, "
                  "'成品仓库')"},
        .steps =
            [](DocumentEntry& e) {
                e.addDocument(today);
                line(e, "Tab", 3);
                // The new document now sits under the empty number, next to the stored document
                // that an older version left under it.
                e.retypeNumber("");
                // Two lines are now under '': the stored Chair line and the Table line, which was
                // stored when the number was retyped. The cancel must remove only the Table line.
                QCOMPARE(DocumentFixture::count("ck_cprk_b"), 2);
                e.cancelDocument();
            },
        .headers = {"|2004-04-19|NULL|NULL|NULL"},
        .lines = {"|P0002|Chair|1|成品仓库"},
    };
    QTest::newRow("cancel of a new document removes its lines") << Sequence{
        .setup = {storedHeader},
        .steps =
            [](DocumentEntry& e) {
                e.addDocument(today);
                line(e, "Tab", 3);
                // With the first line stored and the Desk line pending, one line is in the table;
                // the cancel removes both.
                e.lines()->addNew(); // the first line is stored when the second begins
                e.lines()->setValue("cpmc", "Desk");
                QCOMPARE(DocumentFixture::count("ck_cprk_b"), 1);
                // The stored header from the setup is current again afterwards, which is why the
                // number is R0404190001.
                e.cancelDocument();
            },
        .headers = {"R0404190001|2004-04-19|NULL|NULL|NULL"},
        .number = "R0404190001",
    };
    QTest::newRow("cancel of an edit posts the stored lines again") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                e.editDocument();
                // After the cancel the header's remark is still NULL and the stored quantity 4
                // stays, while the pending Desk line is dropped. The totals are posted again from
                // what is stored, so they show 4.
                e.header()->setValue("beizhu", "备注");
                e.lines()->moveTo(0);
                e.lines()->setValue("sl", 4);
                e.lines()->addNew(); // leaving the line stored its new quantity
                e.lines()->setValue("cpmc", "Desk");
                e.lines()->setValue("sl", 9); // this line is still pending when cancel is pressed
                e.cancelDocument();
            },
        .headers = {r1},
        .lines = {"R0404190001|P0001|Table|4|成品仓库"},
        .totals = {"Table|成品仓库|4"},
        .number = "R0404190001",
    };
    QTest::newRow("delete takes the lines out and removes the document") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                document(e, "Chair", 2);
                // The first document is made current and its lines are listed before it is
                // deleted. Its 3 Tables leave the totals, and the second document becomes current.
                e.header()->moveFirst();
                e.listLines();
                e.deleteDocument();
            },
        .headers = {r2},
        .lines = {"R0404190002|P0002|Chair|2|成品仓库"},
        .totals = {"Table|成品仓库|0", "Chair|成品仓库|2"},
        .number = "R0404190002",
    };
    QTest::newRow("deleting the only document leaves none current") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                e.deleteDocument();
                // With no header left, no number is current and nothing is open.
                QCOMPARE(e.header()->recordCount(), 0);
            },
        .totals = {"Table|成品仓库|0"},
    };
    // Older versions stored documents without a number.
    QTest::newRow("delete takes a receipt without a number out with its lines") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 5);
                // The stored document is moved under the empty number, both its header and its
                // line. The day is listed again so the entry sees it, and the restore check passes
                // before and after the delete.
                renumberStored(e, "");
                e.listDay(today);
                QCOMPARE(restoreRefusal(), QString());
                e.deleteDocument();
                QCOMPARE(restoreRefusal(), QString());
            },
        .totals = {"Table|成品仓库|0"},
    };
    QTest::newRow("delete takes an issue without a number out with its lines") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 5);
                // An issue entry of the same stock class: a receipt of 5 less an issue of 2 leaves
                // 3.
                DocumentEntry issue(*documents::documentKind("CK_CpCk_DjB"));
                issue.listDay(today);
                document(issue, "Tab", 2);
                // Only the issue tables are renumbered, so the receipt R0404190001 keeps its
                // number.
                renumberStored(issue, "");
                issue.listDay(today);
                QCOMPARE(DocumentFixture::stock("Table"), 3.0);
                // Taking the issue out brings the stock back to 5, and both issue tables are left
                // empty.
                issue.deleteDocument();
                QCOMPARE(DocumentFixture::count("ck_cpck_h") + DocumentFixture::count("ck_cpck_b"), 0);
                QCOMPARE(restoreRefusal(), QString());
            },
        .headers = {r1},
        .lines = {"R0404190001|P0001|Table|5|成品仓库"},
        .totals = {"Table|成品仓库|5"},
        .number = "R0404190001",
    };
    // Confirm refuses the empty number, blanks alone too: such a document is not opened, only deleted.
    for (const QString& number : {QStringLiteral(""), QStringLiteral("  ")}) {
        QTest::addRow("a document under '%s' is not edited, only deleted", qPrintable(number)) << Sequence{
            .steps =
                [number](DocumentEntry& e) {
                    // The edit is refused without an error: nothing opens, the stock stays at 5
                    // and nothing is journalled. The delete still takes the document and its 5
                    // out.
                    document(e, "Tab", 5);
                    renumberStored(e, number);
                    e.listDay(today);
                    QVERIFY(e.hasNumberlessDocument());
                    e.editDocument();
                    QCOMPARE(e.open(), Open::None);
                    QCOMPARE(DocumentFixture::stock("Table"), 5.0);
                    QCOMPARE(DocumentFixture::count("open_entries"), 0);
                    e.deleteDocument();
                    QCOMPARE(restoreRefusal(), QString());
                },
            .totals = {"Table|成品仓库|0"},
        };
    }
    // A number holding a NUL (a file mended by hand) is no number the program binds: it holds no line,
    // not even those of the number without the NUL, and its delete leaves them with their document.
    QTest::newRow("a document whose number holds a NUL holds no line") << Sequence{
        .setup = {"DROP INDEX ck_cprk_h_rkdh"},
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                // The new header's number differs from R0404190001 only by an embedded char(0).
                db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R040419' || char(0) || '0001', "
                         "'2004-04-19')");
                e.listDay(today);
                QVERIFY(e.numberText().contains(QChar(0)));
                // None of R0404190001's lines are listed under it. The delete removes only this
                // header, and r1 keeps its line and its 3 in the totals.
                QCOMPARE(e.lines()->recordCount(), 0);
                e.deleteDocument();
            },
        .headers = {r1},
        .lines = {table3},
        .totals = {"Table|成品仓库|3"},
        .number = "R0404190001",
    };
    // A file made before the unique index may hold two documents under one number: the lines are both's.
    for (const QString& number : {QStringLiteral("R0404190001"), QStringLiteral("")}) {
        QTest::addRow("deleting one of two documents under '%s' keeps the lines", qPrintable(number))
            << Sequence{
                   .setup = {"DROP INDEX ck_cprk_h_rkdh"},
                   .steps =
                       [number](DocumentEntry& e) {
                           document(e, "Tab", 3);
                           // A second header under the same number, told apart by its remark. Both
                           // are then renumbered together with the line.
                           db::exec("INSERT INTO ck_cprk_h (rkdh, djrq, beizhu) VALUES ('R0404190001', "
                                    "'2004-04-19', '第二张')");
                           renumberStored(e, number);
                           e.listDay(today);
                           // The first delete leaves the line and its 3 Tables, since the other
                           // header still holds the number. The second delete takes both out,
                           // leaving the totals at 0.
                           e.deleteDocument();
                           QCOMPARE(queryRows("SELECT cpmc, sl FROM ck_cprk_b"), QStringList{"Table|3"});
                           QCOMPARE(DocumentFixture::stock("Table"), 3.0);
                           QCOMPARE(restoreRefusal(), QString());
                           e.deleteDocument(); // the last document under the number takes them with it
                           QCOMPARE(restoreRefusal(), QString());
                       },
                   .totals = {"Table|成品仓库|0"},
               };
    }
    // The trigger makes every insert into the totals fail, so the first confirm cannot post.
    QTest::newRow("a failing confirm rolls everything back") << Sequence{
        .setup = {"CREATE TEMP TRIGGER refuse BEFORE INSERT ON ck_cp_hzk BEGIN SELECT RAISE(ABORT, "
                  "'disk full'); END"},
        .steps =
            [](DocumentEntry& e) {
                e.addDocument(today);
                line(e, "Tab", 3);
                // The failed confirm leaves the entry new, with no header and no totals row. Once
                // the trigger is dropped, the same entry confirms normally.
                fails(databaseFault("disk full"), [&] { e.confirmDocument(); });
                QCOMPARE(e.open(), Open::New);
                QCOMPARE(DocumentFixture::count("ck_cprk_h"), 0);
                QCOMPARE(DocumentFixture::count("ck_cp_hzk"), 0);
                db::exec("DROP TRIGGER refuse");
                e.confirmDocument();
            },
        .headers = {r1},
        .lines = {table3},
        .totals = {"Table|成品仓库|3"},
        .number = "R0404190001",
    };
    // The Chair line of 0002 is stored but was never posted, so only the confirmed Table shows in
    // the totals.
    QTest::newRow("confirm posts the document it confirmed") << Sequence{
        .setup = {"INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404090001', '2004-04-09'), "
                  "('R0404090002', '2004-04-09')",
                  "INSERT INTO ck_cprk_b (rkdh, cpmc, sl, ckmc) VALUES ('R0404090002', 'Chair', 5, "
                  "'成品仓库')"},
        .steps =
            [](DocumentEntry& e) {
                e.listDay(QDate(2004, 4, 9));
                // The new document is dated the 19th and so is not among the 9th's two listed
                // headers; the 9th's last document, 0002, stays current.
                document(e, "Tab", 3); // the day's last document is current, not posted
                QCOMPARE(e.header()->recordCount(), 2);
            },
        .headers = {"R0404090001|2004-04-09|NULL|NULL|NULL", "R0404090002|2004-04-09|NULL|NULL|NULL", r1},
        .lines = {"R0404090002|NULL|Chair|5|成品仓库", table3},
        .totals = {"Table|成品仓库|3"},
        .number = "R0404090002",
    };
    // The refused update of the totals leaves the one document stored and posted, and neither the
    // entry nor the journal open.
    QTest::newRow("a failing edit changes nothing") << leavesOneDocument([](DocumentEntry& e) {
        document(e, "Tab", 3);
        refuseWith("BEFORE UPDATE ON ck_cp_hzk");
        fails(databaseFault("locked"), [&] { e.editDocument(); });
    });
    // The refused header delete leaves the document, its line and its 3 in the totals.
    QTest::newRow("a failing delete changes nothing") << leavesOneDocument([](DocumentEntry& e) {
        document(e, "Tab", 3);
        refuseWith("BEFORE DELETE ON ck_cprk_h");
        fails(databaseFault("locked"), [&] { e.deleteDocument(); });
    });
    QTest::newRow("a failing cancel of an edit keeps it open") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                e.editDocument();
                // The totals already stand at 0 after the edit. Setting them again puts the update
                // trigger to work on any repost the cancel tries.
                db::exec("UPDATE ck_cp_hzk SET sl = 0"); // as the edit left it, so a repost would show
                refuseWith("BEFORE UPDATE ON ck_cp_hzk");
                // The cancel fails on that trigger; the entry stays edited, the journal still
                // holds it, and the totals stay at 0.
                fails(databaseFault("locked"), [&] { e.cancelDocument(); });
            },
        .headers = {r1},
        .lines = {table3},
        .totals = {"Table|成品仓库|0"},
        .number = "R0404190001",
        .open = Open::Edited,
        .journal = {"R0404190001|edited"},
    };
    // The file turned read-only: the typed lines stay, recorded as a new document's for the next start.
    QTest::newRow("a cancel refused by a read-only file keeps a new document open") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                // The Table line was stored when the Chair line began. With the file read-only the
                // cancel cannot delete it, so it stays stored under the new document, which is
                // still journalled for the next start.
                e.addDocument(today);
                line(e, "Tab", 3);
                line(e, "Chair", 2);
                db::exec("PRAGMA query_only = ON");
                QVERIFY_THROWS_EXCEPTION(db::DbError, e.cancelDocument());
                db::exec("PRAGMA query_only = OFF");
            },
        .lines = {table3},
        .number = "R0404190001",
        .open = Open::New,
        .journal = {"R0404190001|new"},
    };
    QTest::newRow("a failing listing rolls the delete back") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                document(e, "Chair", 2);
                // Reads of the two document tables are refused while the refusal is armed, so the
                // listing that follows the delete fails and the delete is rolled back.
                ReadRefusal refusal{"ck_cprk_h", "ck_cprk_b"};
                refusal.install();
                try {
                    e.deleteDocument();
                    QFAIL("the delete took effect");
                } catch (const db::DbError& error) {
                    QVERIFY2(error.description().contains("ck_cprk_b"), qPrintable(error.description()));
                }
                // The refusal is disarmed so that the checks below can read the tables.
                refusal.armed = false;
                QCOMPARE(e.header()->recordCount(), 2);
            },
        .headers = {r1, r2},
        .lines = {table3, "R0404190002|P0002|Chair|2|成品仓库"},
        .totals = {"Table|成品仓库|3", "Chair|成品仓库|2"},
        .number = "R0404190002",
    };
    // The journal's row of the edit is gone and the entry has closed when the listing after it fails: the
    // entry is open again, as the journal is, and the next confirm or cancel (the refusal gone) ends it
    // and posts once.
    const auto failsAfterItClosed = [](DocumentEntry& e, const std::function<void()>& action) {
        document(e, "Tab", 3);
        e.editDocument();
        e.lines()->moveTo(0);
        e.lines()->setValue("sl", 5);
        ReadRefusal refusal{"open_entries", "ck_cprk_b"};
        refusal.install();
        QVERIFY_THROWS_EXCEPTION(db::DbError, action());
        QCOMPARE(e.open(), Open::Edited);
        QCOMPARE(queryRows("SELECT number, entry FROM open_entries"), QStringList{"R0404190001|edited"});
        QCOMPARE(DocumentFixture::stock("Table"), 0.0);
    };
    QTest::newRow("a confirm failing after it closed the edit keeps it open") << Sequence{
        .steps =
            [failsAfterItClosed](DocumentEntry& e) {
                failsAfterItClosed(e, [&] { e.confirmDocument(); });
                // The second confirm posts 5 once, not 10, and the start-up finishing finds
                // nothing left to put right.
                e.confirmDocument();
                QCOMPARE(db::finishOpenEntries({documents::documentEntryFinisher()}, db::Finishing::AtStart)
                             .putRight,
                         QString());
            },
        .headers = {r1},
        .lines = {"R0404190001|P0001|Table|5|成品仓库"},
        .totals = {"Table|成品仓库|5"},
        .number = "R0404190001",
    };
    QTest::newRow("a cancel failing after it closed the edit keeps it open")
        << leavesOneDocument([failsAfterItClosed](DocumentEntry& e) {
               // The second cancel reposts the stored 3 once, ending as leavesOneDocument expects.
               failsAfterItClosed(e, [&] { e.cancelDocument(); });
               e.cancelDocument();
           });
    QTest::newRow("a warehouse change relabels the stored lines") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                e.editDocument();
                e.header()->setValue("ckmc", "二号仓库");
                // The stored line is relabelled at once, as the check shows. At confirm the old
                // warehouse drops to 0 and a new totals row gets 3 in 二号仓库.
                e.changeWarehouse("二号仓库");
                QCOMPARE(storedLine("ckmc"), QStringLiteral("二号仓库"));
                e.confirmDocument();
            },
        .headers = {"R0404190001|2004-04-19|生产入库|二号仓库|NULL"},
        .lines = {"R0404190001|P0001|Table|3|二号仓库"},
        .totals = {"Table|成品仓库|0", "Table|二号仓库|3"},
        .number = "R0404190001",
    };
    QTest::newRow("a failing warehouse change keeps the line being typed")
        << leavesOneDocument([](DocumentEntry& e) {
               e.addDocument(today);
               line(e, "Tab", 3);
               // With line updates refused, the warehouse change fails and the Table line stays
               // pending, with no row stored.
               refuseWith("BEFORE UPDATE ON ck_cprk_b");
               fails(databaseFault("locked"), [&] { e.changeWarehouse("二号仓库"); });
               QCOMPARE(DocumentFixture::count("ck_cprk_b"), 0);
               db::exec("DROP TRIGGER refuse");
               // The header was never changed, so after the trigger is dropped the confirm stores
               // and posts the line in 成品仓库.
               e.confirmDocument();
           });
    QTest::newRow("the lines follow a retyped number") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                e.addDocument(today);
                line(e, "Tab", 3);
                // The stored line moves to the new number. The cancel then removes it, so nothing
                // is left stored and no number is current.
                e.retypeNumber("R0404190009");
                QCOMPARE(storedLine("rkdh"), QStringLiteral("R0404190009"));
                QCOMPARE(e.lines()->recordCount(), 1);
                e.cancelDocument();
            },
    };
    // A number typed over a new document's while its line is being written, the stored document beside it.
    const auto typedOver = [](const QString& number) {
        // R0404190001 is stored with 3 Tables; the new document proposed as 0002 gets a Chair line
        // before its number is retyped.
        return [number](DocumentEntry& e) {
            document(e, "Tab", 3);
            e.addDocument(today);
            line(e, "Chair", 2);
            e.retypeNumber(number);
        };
    };
    // A free number takes the Chair line with it, and the journal now records the new document
    // under 0009.
    QTest::newRow("a new number typed over takes the line and the entry") << Sequence{
        .steps = typedOver("R0404190009"),
        .headers = {r1},
        .lines = {table3, "R0404190009|P0002|Chair|2|成品仓库"},
        .totals = {"Table|成品仓库|3"},
        .number = "R0404190009",
        .open = Open::New,
        .journal = {"R0404190009|new"},
    };
    QTest::newRow("a stored number typed over takes no line") << Sequence{
        .steps =
            [typedOver](DocumentEntry& e) {
                typedOver("R0404190001")(e);
                // A taken number moves nothing: the line and the journal stay under 0002, while
                // the entry shows the typed number.
                QVERIFY(e.numberTaken());
            },
        .headers = {r1},
        .lines = {table3, "R0404190002|P0002|Chair|2|成品仓库"},
        .totals = {"Table|成品仓库|3"},
        .number = "R0404190001",
        .open = Open::New,
        .journal = {"R0404190002|new"},
    };
    // As the window empties the box that showed a stored number: the line stays under the last number
    // that was free.
    QTest::newRow("a stored number typed over, then emptied") << Sequence{
        .steps =
            [typedOver](DocumentEntry& e) {
                typedOver("R0404190001")(e);
                // Emptying the box leaves the line under 0002, the last free number, and no number
                // shows.
                e.retypeNumber("");
            },
        .headers = {r1},
        .lines = {table3, "R0404190002|P0002|Chair|2|成品仓库"},
        .totals = {"Table|成品仓库|3"},
        .open = Open::New,
        .journal = {"R0404190002|new"},
    };
    QTest::newRow("a stored number typed over, emptied and cancelled") << Sequence{
        .steps =
            [typedOver](DocumentEntry& e) {
                typedOver("R0404190001")(e);
                e.retypeNumber("");
                // The cancel removes the Chair line journalled under 0002, and the stored document
                // is current again.
                e.cancelDocument();
            },
        .headers = {r1},
        .lines = {table3},
        .totals = {"Table|成品仓库|3"},
        .number = "R0404190001",
    };
    QTest::newRow("a stored number typed with blanks names that document")
        << leavesOneDocument([](DocumentEntry& e) {
               document(e, "Tab", 3);
               e.addDocument(today);
               // The blanks are ignored in the taken-number check, so the confirm is refused as
               // NumberTaken.
               e.retypeNumber(" R0404190001 ");
               QCOMPARE(e.confirmRefusal(), Refusal::NumberTaken);
               e.cancelDocument();
           });
    QTest::newRow("a new number typed with blanks is stored without them") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                e.addDocument(today);
                // The blanks are dropped before the number is stored, giving R0404190005 in both
                // tables.
                e.retypeNumber(" R0404190005 ");
                line(e, "Chair", 2);
                e.confirmDocument();
            },
        .headers = {"R0404190005|2004-04-19|生产入库|成品仓库|NULL"},
        .lines = {"R0404190005|P0002|Chair|2|成品仓库"},
        .totals = {"Chair|成品仓库|2"},
        .number = "R0404190005",
    };
    // A null number and blanks alone are both refused as NoNumber. Nothing is stored or posted,
    // and the cancel leaves nothing.
    for (const QString& number : {QString(), QStringLiteral("   ")}) {
        QTest::addRow("an empty number is refused ('%s')", qPrintable(number)) << Sequence{
            .steps =
                [number](DocumentEntry& e) {
                    e.addDocument(today);
                    e.retypeNumber(number);
                    line(e, "Tab", 3);
                    QCOMPARE(e.confirmRefusal(), Refusal::NoNumber);
                    QCOMPARE(DocumentFixture::count("ck_cprk_h"), 0);
                    QCOMPARE(DocumentFixture::count("ck_cp_hzk"), 0);
                    e.cancelDocument();
                },
        };
    }
    QTest::newRow("a quantity no stock room holds is refused where the line is written") << Sequence{
        .steps =
            [range](DocumentEntry& e) {
                document(e, "Tab", 3);
                e.editDocument();
                // 2e9 and -1e9 lie outside ±999,999,999, and infinity and NaN give the text
                // without a number. Each is refused when the line is updated, when another row is
                // picked and at confirm, and the stored quantity stays 3.
                for (const auto& [quantity, said] :
                     {std::pair(2e9, QStringLiteral("“Table”的数量 2000000000 ") + range),
                      std::pair(-1e9, QStringLiteral("“Table”的数量 -1000000000 ") + range),
                      std::pair(qInf(), QStringLiteral("“Table”的数量") + range),
                      std::pair(qQNaN(), QStringLiteral("“Table”的数量") + range)}) {
                    e.lines()->setValue("sl", quantity);
                    fails(said, [&] { e.lines()->update(); });
                    fails(said, [&] {
                        e.pickItem(1, documents::searchCatalogue(documents::Catalogue::Products, "Chair"), 0,
                                   nullptr);
                    });
                    fails(said, [&] { e.confirmDocument(); });
                    QCOMPARE(storedLine("sl"), QStringLiteral("3"));
                    QCOMPARE(e.lines()->recordCount(), 1);
                }
                // The lower bound itself is accepted. The edit took the 3 out, so the totals
                // become -999999999.
                e.lines()->setValue("sl", -999999999.0);
                e.confirmDocument();
            },
        .headers = {r1},
        .lines = {"R0404190001|P0001|Table|-999999999|成品仓库"},
        .totals = {"Table|成品仓库|-999999999"},
        .number = "R0404190001",
    };
    QTest::newRow("a quantity no stock room holds refuses a new document's confirm") << Sequence{
        .steps =
            [range](DocumentEntry& e) {
                e.addDocument(today);
                // 1e9 is one past the upper bound, so the confirm is refused and the new document
                // stays open and journalled.
                line(e, "Tab", 1e9);
                fails(QStringLiteral("“Table”的数量 1000000000 ") + range, [&] { e.confirmDocument(); });
            },
        .number = "R0404190001",
        .open = Open::New,
        .journal = {"R0404190001|new"},
    };
    // The window hands on a date it cannot read as the text typed.
    QTest::newRow("an unreadable date is refused") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                e.addDocument(today);
                for (const char* date :
                     {"13-45-2004", "2004-04-19 10:00", "2004-04-191", "04-19-20045", ""}) {
                    // Wrong day or month values, a time part, extra digits and an empty text are
                    // all refused as BadDate, and no header is stored.
                    e.header()->setValue("djrq", date);
                    QCOMPARE(e.confirmRefusal(), Refusal::BadDate);
                }
                QCOMPARE(DocumentFixture::count("ck_cprk_h"), 0);
                e.header()->setValue("djrq", "2004-04-20");
                // The document is dated the 20th and so leaves the listed day: no number is
                // current and nothing is open afterwards.
                e.confirmDocument();
            },
        .headers = {"R0404190001|2004-04-20|生产入库|成品仓库|NULL"},
    }; // dated another day, it leaves the day listed
    QTest::newRow("a proposal stored on another day is stepped over") << Sequence{
        .setup = {"INSERT INTO ck_cprk_h (rkdh, djrq) VALUES ('R0404190001', '2004-04-19'), "
                  "('R0404190002', '2004-04-20')"},
        .steps =
            [](DocumentEntry& e) {
                e.addDocument(today);
                // 0002 is stored on another day but still taken, so the proposal steps to 0003.
                QCOMPARE(e.number(), QStringLiteral("R0404190003"));
                // Retyping the taken 0002 is refused at confirm, while the journal keeps 0003, the
                // last free number.
                e.retypeNumber("R0404190002");
                QCOMPARE(e.confirmRefusal(), Refusal::NumberTaken);
            },
        .headers = {"R0404190001|2004-04-19|NULL|NULL|NULL", "R0404190002|2004-04-20|NULL|NULL|NULL"},
        .number = "R0404190002",
        .open = Open::New,
        .journal = {"R0404190003|new"},
    };
    QTest::newRow("edit and delete act only on a stored document") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                // On the empty day neither edit nor delete finds a current document, so both do
                // nothing and the stored document stays posted.
                e.listDay(QDate(2004, 4, 18)); // an empty day
                e.editDocument();
                QCOMPARE(e.open(), Open::None);
                e.deleteDocument();
            },
        .headers = {r1},
        .lines = {table3},
        .totals = {"Table|成品仓库|3"},
    };
    QTest::newRow("a picked item is copied and stamped") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                e.addDocument(today);
                e.lines()->addNew();
                e.lines()->setValue("cpmc", "Chair");
                e.lines()->setValue("sl", 7);
                const db::RecordSet chairs =
                    documents::searchCatalogue(documents::Catalogue::Products, "Chair");
                e.pickItem(0, chairs, 1, nullptr);
                e.pickItem(0, chairs, 0, nullptr); // a second pick overwrites the first; the quantity stays
                e.lines()->addNew();               // leaving the line stores it
                QCOMPARE(storedLine("gg"), QStringLiteral("45*45"));
                QCOMPARE(storedLine("yanse"), QStringLiteral("蓝"));
                QCOMPARE(storedLine("kcsx"), QStringLiteral("50"));
            },
        .lines = {"R0404190001|P0002|Chair|7|成品仓库"},
        .number = "R0404190001",
        .open = Open::New,
        .journal = {"R0404190001|new"},
    };
    QTest::newRow("a typed line is stamped with trimmed values") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                e.addDocument(today);
                e.header()->setValue("ckmc", " 二号仓库 ");
                e.lines()->addNew();
                e.lines()->setValue("cpmc", "Desk");
                e.stampLine(0);
                e.lines()->setValue("sl", 1);
                e.confirmDocument();
            },
        .headers = {"R0404190001|2004-04-19|生产入库| 二号仓库 |NULL"},
        .lines = {"R0404190001|NULL|Desk|1|二号仓库"},
        .totals = {"Desk|二号仓库|1"},
        .number = "R0404190001",
    };
    QTest::newRow("a line written during an edit carries the document's number and warehouse") << Sequence{
        .steps =
            [](DocumentEntry& e) {
                document(e, "Tab", 3);
                document(e, "Chair", 4);
                e.editDocument();
                // The current document is 0002. The number and warehouse typed into its line are
                // overwritten with the document's own, so both documents and their totals come out
                // unchanged.
                e.lines()->setValue("rkdh", "R0404190001");
                e.lines()->setValue("ckmc", "二号仓库");
                e.confirmDocument();
            },
        .headers = {"R0404190001|2004-04-19|生产入库|成品仓库|NULL",
                    "R0404190002|2004-04-19|生产入库|成品仓库|NULL"},
        .lines = {"R0404190001|P0001|Table|3|成品仓库", "R0404190002|P0002|Chair|4|成品仓库"},
        .totals = {"Table|成品仓库|3", "Chair|成品仓库|4"},
        .number = "R0404190002",
    };
}

void TestDocumentEntry::sequences() {
    QFETCH(Sequence, sequence);
    for (const QString& statement : sequence.setup)
        db::exec(statement);
    // Every sequence starts with today's documents listed, after its setup statements have run.
    m_entry->listDay(today);
    sequence.steps(*m_entry);
    // A failure inside the steps has already been reported, so the comparisons below are skipped.
    if (QTest::currentTestFailed())
        return;
    // The stored rows are compared in id order, that is, the order they were stored.
    QCOMPARE(queryRows("SELECT rkdh, djrq, rklx, ckmc, beizhu FROM ck_cprk_h ORDER BY id"), sequence.headers);
    QCOMPARE(queryRows("SELECT rkdh, cpbh, cpmc, sl, ckmc FROM ck_cprk_b ORDER BY id"), sequence.lines);
    QCOMPARE(queryRows("SELECT cpmc, ckmc, sl FROM ck_cp_hzk ORDER BY id"), sequence.totals);
    QCOMPARE(m_entry->number(), sequence.number);
    QCOMPARE(m_entry->open(), sequence.open);
    QCOMPARE(queryRows("SELECT number, entry FROM open_entries ORDER BY id"), sequence.journal);
}

// What cancel does to the stored data, from the kind, the number and whether it was new or edited
// alone: an entry can be finished without its window.
void TestDocumentEntry::cancelWithoutTheWindow_data() {
    // An empty string means no header is stored.
    QTest::addColumn<QString>("header"); // a stored header with the number, or none
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("stock");
    QTest::newRow("a new document's lines are deleted") << QString() << int(Open::New) << 0 << 0.0;
    QTest::newRow("a stored document keeps the lines under its number")
        << "R0404190001" << int(Open::New) << 1 << 0.0;
    QTest::newRow("an edited document is posted again") << "R0404190001" << int(Open::Edited) << 1 << 3.0;
}

void TestDocumentEntry::cancelWithoutTheWindow() {
    QFETCH(QString, header);
    QFETCH(int, open);
    QFETCH(int, lines);
    QFETCH(double, stock);
    if (!header.isEmpty())
        db::exec("INSERT INTO ck_cprk_h (rkdh, djrq) VALUES (?, '2004-04-19')", {header});
    // The line is inserted without being posted, so the stock starts at 0.
    db::exec("INSERT INTO ck_cprk_b (rkdh, cpmc, sl, ckmc) VALUES ('R0404190001', 'Table', 3, '成品仓库')");
    // Only the kind, the number and the open state reach the cancel. A new document loses the line
    // unless a stored header holds its number, and an edited one is posted again: 3.
    documents::cancelEntry(m_entry->kind(), "R0404190001", Open(open));
    QCOMPARE(DocumentFixture::count("ck_cprk_b"), lines);
    QCOMPARE(DocumentFixture::stock("Table"), stock);
}

void TestDocumentEntry::valueListsNameWarehousesAndStorekeepers() {
    // The lists are sorted before the comparison, so their returned order does not matter. Both
    // seeded warehouses are named.
    QStringList warehouses = documents::warehouseNames();
    warehouses.sort();
    QCOMPARE(warehouses, (QStringList{"二号仓库", "成品仓库"}));
    QStringList storekeepers = documents::storekeeperNames();
    // 李四, whose duty is NULL, is left out; 王五, with an empty duty, is listed.
    storekeepers.sort();
    QCOMPARE(storekeepers, (QStringList{"张三", "王五"}));
}

QTEST_MAIN(TestDocumentEntry)
#include "tst_documententry.moc"
