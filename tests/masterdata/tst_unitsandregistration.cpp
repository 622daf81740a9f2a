/*
 * Drives the unit and registration windows without a screen, through a fixture that opens each
 * window by its table name, fills its boxes and presses its buttons. The tests then check the rows
 * stored in the database, the messages the fixture's prompter recorded and the shared application
 * context. init() builds a fresh fixture before every test and cleanup() destroys it, so each test
 * starts from the same data: two units and no registration row. The prompter answers questions
 * from a queue that a test fills before it presses a button.
 */
#include "app/appcontext.h"
#include "app/db/statements/datacontrol.h"
#include "app/db/statements/sql.h"
#include "app/grid/boundgrid.h"
#include "masterdata/windows/registrationwindow.h"
#include "masterdata/windows/unitwindow.h"
#include "tests/masterdata/masterdatafixture.h"
#include "tests/support/offscreenwarnings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using masterdata::RegistrationWindow;
using masterdata::UnitWindow;

class TestUnitsAndRegistration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init() { m_f = new MasterDataFixture; }
    void cleanup() { delete m_f; }

    void unitAddProposesAndWrites() {
        auto* w = qobject_cast<UnitWindow*>(m_f->open("sys_JLDW"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "计量单位设置");
        // The fixture starts with two units, which is why the code proposed on add is J0003.
        QCOMPARE(m_f->grid("TDBGrid3")->control()->recordCount(), 2);
        w->pressAdd();
        // The grid stays disabled for the whole add, and a successful pressConfirm ends the
        // change.
        QVERIFY(!m_f->grid("TDBGrid3")->isEnabled());
        QCOMPARE(m_f->codeBox()->text(), "J0003");
        m_f->nameBox()->setText("kg");
        w->pressConfirm();
        QVERIFY(!w->isChanging());
        QCOMPARE(MasterDataFixture::value("SELECT jldw FROM sys_jldw WHERE jlbh = 'J0003'"), "kg");
        QCOMPARE(m_f->codeBox()->text(), "J0001"); // the first unit is current after a confirm
    }

    void unitRequiredFieldsTitledHint_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no name") << "J0003"
                                 << "" << true;
        QTest::newRow("no code") << ""
                                 << "kg" << true;
        // A blank name passes the window just as it passes unitRefused, since only an empty text
        // is refused.
        QTest::newRow("a blank name") << "J0003"
                                      << " " << false;
    }
    void unitRequiredFieldsTitledHint() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, refused);
        auto* w = qobject_cast<UnitWindow*>(m_f->open("sys_JLDW"));
        w->pressAdd();
        m_f->codeBox()->setText(code);
        m_f->nameBox()->setText(name);
        w->pressConfirm();
        QCOMPARE(w->isChanging(), refused);
        // A refused confirm keeps the window in its change and writes nothing, so the count stays
        // at the fixture's two units.
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_jldw"), refused ? 2 : 3);
        if (!refused) // the remark left untouched is stored empty
            QCOMPARE(queryRows("SELECT jlbh, jldw, beizhu FROM sys_jldw WHERE jlbh = 'J0003'"),
                     QStringList{"J0003|" + name + "|"});
        if (refused) {
            QCOMPARE(m_f->prompter.last().text, "编号或名称不能为空");
            QCOMPARE(m_f->prompter.last().title, "提示");
            QCOMPARE(m_f->prompter.last().icon, ui::Icon::Exclamation);
        }
    }

    void unitTypedDuplicateCodeIsRefusedByTheDatabase() {
        auto* w = qobject_cast<UnitWindow*>(m_f->open("sys_JLDW"));
        w->pressAdd();
        // The lower-case j0001 passes the window's own check but clashes with the stored J0001, so
        // the database's key treats codes without regard to case. Its refusal shows no icon,
        // unlike the window's titled hint.
        m_f->codeBox()->setText("j0001");
        m_f->nameBox()->setText("kg");
        w->pressConfirm();
        QVERIFY(w->isChanging());
        QCOMPARE(m_f->prompter.last().icon, ui::Icon::None);
        // Only the code is changed and the same change is confirmed again, so after a database
        // refusal the typed values stay in place for another try.
        m_f->codeBox()->setText("J0005");
        w->pressConfirm();
        QVERIFY(!w->isChanging());
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_jldw"), 3);
    }

    void unitDeleteAsksAndShowsTheNext() {
        auto* w = qobject_cast<UnitWindow*>(m_f->open("sys_JLDW"));
        w->last();
        // Answers are used in order: the first delete gets No and removes nothing, and the second
        // gets Yes.
        m_f->prompter.answers << ui::Answer::No << ui::Answer::Yes;
        w->pressDelete();
        QCOMPARE(m_f->prompter.last().text, "是否真的删除当前记录 ？");
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_jldw"), 2);
        w->pressDelete();
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_jldw"), 1);
        QCOMPARE(m_f->codeBox()->text(), "J0001"); // past the last unit: the first shows
    }

    void registrationRefusesAnEmptyName() {
        auto* w = qobject_cast<RegistrationWindow*>(m_f->open("Sys_YYsz"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "工厂注册_报表表头设置");
        QCOMPARE(m_f->button("Cmdedit")->text(), "修改");
        QCOMPARE(m_f->button("cmdqd")->text(), "首端");
        w->pressAdd();
        w->pressConfirm();
        // The expected text ends with a private-use character, U+E024, so it is nine characters
        // long: eight Chinese characters followed by that one.
        const QString expected = QStringLiteral("医院名称不能为空") + QChar(0xE024);
        QCOMPARE(m_f->prompter.last().text, expected);
        QCOMPARE(m_f->prompter.last().text.size(), 9);
        QCOMPARE(m_f->prompter.last().title, "系统提示");
        QCOMPARE(m_f->prompter.last().icon, ui::Icon::Exclamation);
        QVERIFY(w->isChanging());
        QVERIFY(m_f->addressBox()->text().isEmpty()); // no blanks filled in on a refusal
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_gsmc"), 0);
    }

    void registrationConfirmSetsTheCompanyValues() {
        // An old name is set first, so the test shows that the confirm replaces it.
        app::context().companyName = "旧厂名";
        auto* w = qobject_cast<RegistrationWindow*>(m_f->open("Sys_YYsz"));
        w->pressAdd();
        m_f->factoryNameBox()->setText("新木器厂");
        w->pressConfirm();
        QVERIFY(!w->isChanging());
        const db::RecordSet row = db::query("SELECT * FROM sys_gsmc");
        QCOMPARE(row.text("yymc"), "新木器厂");
        QCOMPARE(queryRows("SELECT jybm FROM sys_gsmc"), QStringList{""}); // empty, not Null
        // Boxes left untouched are stored as two blanks, and companyWeb in the context takes that
        // same value.
        for (const char* column : {"yydz", "phone", "fax", "http"})
            QCOMPARE(row.text(column), "  ");
        QCOMPARE(app::context().companyName, "新木器厂");
        QCOMPARE(app::context().companyWeb, "  ");
        // A second row feeds nothing: the values come from the first.
        w->pressAdd();
        m_f->factoryNameBox()->setText("分厂");
        w->pressConfirm();
        QCOMPARE(app::context().companyName, "新木器厂");
        // After the confirm the window shows the first row again, and that row's name is the one
        // still held by the context.
        QCOMPARE(m_f->factoryNameBox()->text(), "新木器厂");
        w->last();
        // Editing the second row feeds nothing either, so companyEname stays a null QString.
        w->pressEdit();
        m_f->englishNameBox()->setText("Branch");
        w->pressConfirm();
        QCOMPARE(app::context().companyName, "新木器厂");
        QCOMPARE(app::context().companyEname, QString());
        // A delete asks nothing and leaves the values as they were.
        w->first();
        w->pressDelete();
        // No message is recorded, so the delete did not ask for confirmation.
        QVERIFY(m_f->prompter.messages.isEmpty());
        QCOMPARE(MasterDataFixture::count("SELECT * FROM sys_gsmc"), 1);
        QCOMPARE(app::context().companyName, "新木器厂");
    }

private:
    MasterDataFixture* m_f = nullptr;
};

QTEST_MAIN(TestUnitsAndRegistration)
#include "tst_unitsandregistration.moc"
