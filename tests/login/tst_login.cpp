/*
 * Drives the log-in window through its widgets against a fresh test database and checks what it
 * leaves in the shared application context, the main window's tools and the scripted prompter.
 * Each test starts from init, which clears the context, empties hn_pass, stores one company and
 * builds the registry, main window and log-in window in that order; cleanup destroys them in
 * reverse. The data-driven attempts test compares stored and typed names and passwords, and rights
 * checks which tools stay disabled for each set of granted tN columns. The other tests cover the
 * prefilled system user, the database copy made on every press, cancel, Enter and a failing query.
 */
#include "app/appcontext.h"
#include "app/bands/activebar.h"
#include "app/db/statements/sql.h"
#include "app/shell/mainwindow.h"
#include "app/shell/windowregistry.h"
#include "login/windows/loginwindow.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

namespace {

// The exact text the prompter must show when the typed name matches no stored operator; attempts
// also uses it to tell which box should have been cleared.
const QString unknownName = QStringLiteral("没有此用户名，请重新选择！");
// The text shown when a name is found but the password does not match; after it the name box keeps
// its text and the password box is emptied.
const QString wrongPassword = QStringLiteral("密码错误，请重新确认!");

// Every tool that a right governs, as the menus and side bar show them.
const QStringList rightTools{"Tool44", "Tool45", "Tool46", "Tool47", "Tool49", "Tool50", "Tool48",
                             "Tool60", "Tool61", "Tool62", "Tool63", "Tool64", "Tool4",  "Tool5",
                             "Tool41", "Tool66", "Tool67", "Tool68", "Tool70", "Tool71", "Tool51",
                             "Tool54", "Tool57", "Tool58", "Tool59", "Tool55", "Tool56"};

// Stores one operator row, then sets each granted right column to the text True with one UPDATE
// per right; a null QVariant stores NULL. The id is read right after the insert so that the
// updates hit this row; for example, granted {26} runs a single UPDATE of t26.
void addOperator(const QVariant& name, const QVariant& pass, const QList<int>& granted) {
    db::exec("INSERT INTO hn_pass (name, pass) VALUES (?, ?)", {name, pass});
    const qint64 id = db::lastInsertId();
    for (int right : granted)
        db::exec(QStringLiteral("UPDATE hn_pass SET t%1 = ? WHERE id = ?").arg(right), {"True", id});
}

// Returns 1 through 29, one number for each right column t1 to t29, for an operator who should
// hold every right.
QList<int> allRights() {
    QList<int> all;
    for (int i = 1; i <= 29; ++i)
        all << i;
    return all;
}

// An operator as stored, and the name and password typed at the log-in.
struct Attempt {
    // A null QVariant here stores NULL, as in the null password row.
    QVariant storedName = {};
    QVariant storedPassword = {};
    // Set as the combo box's edit text, so it need not be one of the listed names.
    QString typedName = {};
    QString typedPassword = {};
    QString message = {}; // empty on success
};

// The rights an operator holds, and what the log-in grants.
struct Rights {
    QList<int> granted = {};   // the columns tN that hold True
    QStringList disabled = {}; // the tools left disabled
    // Expected rightDelete in the context after log-in; the rows tie it to t26.
    bool mayDelete = false;
    // Expected rightModify in the context after log-in; the rows tie it to t27.
    bool mayModify = false;
};

} // namespace

// Both structs must be metatypes for QTest::addColumn and QFETCH to carry them through the data
// tables.
Q_DECLARE_METATYPE(Attempt)
Q_DECLARE_METATYPE(Rights)

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void attempts_data();
    void attempts();
    void rights_data();
    void rights();
    void prefillsTheSystemUserAndListsTheOperators();
    void everyPressCopiesTheDatabase();
    void cancelEndsTheProcessAndTheCloseBoxIsRefused();
    void enterPressesTheFocusedButton();
    void databaseFailureEndsTheProcess();

private:
    void logIn(const QString& name, const QString& password);
    QStringList disabledTools() const;

    // Owned by the test and rebuilt for each test function by init; cleanup releases them.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<shell::WindowRegistry> m_registry;
    std::unique_ptr<shell::MainWindow> m_main;
    std::unique_ptr<login::LoginWindow> m_login;
};

void TestLogin::init() {
    // Resetting the shared context first keeps an operator, rights or company from one test out of
    // the next.
    app::context() = {};
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_database = std::make_unique<TestDatabase>();
    // An empty hn_pass makes the operators each test adds the only ones the log-in window can
    // find.
    db::exec("DELETE FROM hn_pass");
    // The company row and the context's companyName hold the same name, which the status caption
    // check in attempts expects.
    db::exec("INSERT INTO sys_gsmc (yymc) VALUES (?)", {"木器厂"});
    app::context().companyName = "木器厂";
    m_registry = std::make_unique<shell::WindowRegistry>();
    m_main = std::make_unique<shell::MainWindow>(*m_registry);
    // The log-in window takes the main window's bands and the main window itself, so it must be
    // built after the main window.
    m_login = std::make_unique<login::LoginWindow>(m_main->bands(), m_main.get());
}

void TestLogin::cleanup() {
    // The log-in window goes before the main window it was given, and the database and prompter
    // outlive every window.
    m_login.reset();
    m_main.reset();
    m_registry.reset();
    m_database.reset();
    m_prompter.reset();
}

void TestLogin::logIn(const QString& name, const QString& password) {
    // Sets edit text rather than choosing an item, so names that are not listed can be tried, then
    // fills the password and clicks CmdOK as a user would.
    m_login->findChild<QComboBox*>("C_NA")->setEditText(name);
    m_login->findChild<QLineEdit*>("txtPassword")->setText(password);
    m_login->findChild<QPushButton*>("CmdOK")->click();
}

// Collects the object names of the main window's disabled bands::Tool children, sorted so
// comparisons ignore widget order; an empty list means every tool is enabled.
QStringList TestLogin::disabledTools() const {
    QStringList names;
    for (const bands::Tool* tool : m_main->findChildren<bands::Tool*>())
        if (!tool->isEnabled())
            names << tool->objectName();
    names.sort();
    return names;
}

void TestLogin::attempts_data() {
    QTest::addColumn<Attempt>("attempt");
    // Builds a row for an operator stored and typed as zs, varying only the passwords and the
    // expected message.
    const auto zs = [](const QVariant& storedPassword, const QString& typedPassword, const QString& message) {
        return Attempt{.storedName = "zs",
                       .storedPassword = storedPassword,
                       .typedName = "zs",
                       .typedPassword = typedPassword,
                       .message = message};
    };
    QTest::newRow("match") << Attempt{
        .storedName = "张三", .storedPassword = "abc", .typedName = "张三", .typedPassword = "abc"};
    QTest::newRow("unknown name") << Attempt{.storedName = "张三",
                                             .storedPassword = "abc",
                                             .typedName = "李四",
                                             .typedPassword = "abc",
                                             .message = unknownName};
    QTest::newRow("empty name") << Attempt{.storedName = "张三",
                                           .storedPassword = "abc",
                                           .typedName = "",
                                           .typedPassword = "abc",
                                           .message = unknownName};
    // A name differing only in case is expected to give the wrong-password message, not the
    // unknown-name one.
    QTest::newRow("name in other case") << Attempt{.storedName = "Admin",
                                                   .storedPassword = "abc",
                                                   .typedName = "admin",
                                                   .typedPassword = "abc",
                                                   .message = wrongPassword};
    // Passwords are compared with case kept.
    QTest::newRow("password in other case") << zs("abc", "ABC", wrongPassword);
    // Blanks around the stored password are expected to be ignored, so this row logs in.
    QTest::newRow("blanks around stored password") << zs("  abc ", "abc", QString());
    // Blanks around a stored name are not treated alike: the same padded name typed back still
    // fails on the password.
    QTest::newRow("blanks around stored name") << Attempt{.storedName = " zs ",
                                                          .storedPassword = "abc",
                                                          .typedName = " zs ",
                                                          .typedPassword = "abc",
                                                          .message = wrongPassword};
    // Blanks typed around the password are kept, so the attempt fails.
    QTest::newRow("blanks around typed password") << zs("abc", " abc", wrongPassword);
    // A NULL stored password matches nothing, not even an empty typed one.
    QTest::newRow("null password") << zs(QVariant(), "", wrongPassword);
    // The boxes take 32,767 characters: a longer name or password can never be typed.
    const QString longest(32767, u'名');
    QTest::newRow("a name as long as the box takes") << Attempt{
        .storedName = longest, .storedPassword = "abc", .typedName = longest, .typedPassword = "abc"};
    // The stored name has 32,768 characters, but the box cuts the typed text to 32,767, so no
    // stored name matches.
    QTest::newRow("a name longer than the box takes") << Attempt{.storedName = longest + u'名',
                                                                 .storedPassword = "abc",
                                                                 .typedName = longest + u'名',
                                                                 .typedPassword = "abc",
                                                                 .message = unknownName};
    // The name matches, but the typed password is cut to 32,767 characters and so differs from the
    // stored 32,768.
    QTest::newRow("a password longer than the box takes")
        << zs(longest + u'码', longest + u'码', wrongPassword);
    // A trailing U+3000 in the stored password is not trimmed as a blank, so abc does not match.
    QTest::newRow("ideographic space is no blank") << zs(u"abc\u3000"_qs, "abc", wrongPassword);
    // A NUL pasted into a box is dropped as it arrives: no stored name or password holds one.
    QTest::newRow("a NUL in the typed name") << Attempt{.storedName = "admin",
                                                        .storedPassword = "admin",
                                                        .typedName = QString("ad") + QChar(0) + "min",
                                                        .typedPassword = "admin"};
    // As with the name row above, the NUL is dropped, so the typed text reaches the check as abc
    // and the attempt succeeds.
    QTest::newRow("a NUL in the typed password") << zs("abc", QString("a") + QChar(0) + "bc", QString());
}

void TestLogin::attempts() {
    QFETCH(Attempt, attempt);
    // Every right is granted, so the tool check below tests only what a failed attempt leaves
    // behind.
    addOperator(attempt.storedName, attempt.storedPassword, allRights());
    // Shown first so that isVisible can tell whether a success hid the window.
    m_login->show();
    logIn(attempt.typedName, attempt.typedPassword);

    auto* name = m_login->findChild<QComboBox*>("C_NA");
    auto* password = m_login->findChild<QLineEdit*>("txtPassword");
    // Tool38 of Band5 is the status caption that a successful log-in fills with the company, the
    // operator and a time.
    const QString status = m_main->bands().band("Band5")->tool("Tool38")->caption();
    if (attempt.message.isEmpty()) {
        QVERIFY(m_prompter->messages.isEmpty());
        QVERIFY(m_login->succeeded());
        QVERIFY(!m_login->isVisible());
        // Compared with the stored name, so for the NUL row the context must hold admin, not the
        // typed text.
        QCOMPARE(app::context().operatorName, attempt.storedName.toString());
        // The spacing and the clock time are matched character for character.
        QCOMPARE(status, u"木器厂     操作员 :"_qs + attempt.storedName.toString() +
                             u"          操作时间:14:05:09"_qs);
        return;
    }
    // The prompter must hold only this message, with the system title, a stop icon and only an OK
    // button.
    QCOMPARE(m_prompter->texts(), QStringList{attempt.message});
    QCOMPARE(m_prompter->last().title, ui::systemTitle());
    QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
    QCOMPARE(m_prompter->last().buttons, ui::Buttons::Ok);
    QVERIFY(!m_login->succeeded());
    QVERIFY(m_login->isVisible());
    QVERIFY(app::context().operatorName.isEmpty());
    QVERIFY(status.isEmpty());
    // Tools start enabled, and a failed attempt must not disable any.
    QVERIFY(disabledTools().isEmpty());
    // After an unknown name the name box is cleared and the password kept; after a wrong password
    // the name is kept and the password cleared.
    if (attempt.message == unknownName) {
        QCOMPARE(name->currentText(), QString());
        QCOMPARE(password->text(), attempt.typedPassword);
    } else {
        QCOMPARE(name->currentText(), attempt.typedName);
        QCOMPARE(password->text(), QString());
    }
}

void TestLogin::rights_data() {
    QTest::addColumn<Rights>("rights");
    QStringList all = rightTools;
    // Sorted to match the sorted output of disabledTools.
    all.sort();
    QTest::newRow("all") << Rights{.granted = allRights(), .mayDelete = true, .mayModify = true};
    // With no rights, all 27 tools stay disabled and both flags stay false.
    QTest::newRow("none") << Rights{.disabled = all};
    // t26 alone enables no tool but sets rightDelete; t27 alone does the same for rightModify.
    QTest::newRow("t26 only") << Rights{.granted = {26}, .disabled = all, .mayDelete = true};
    QTest::newRow("t27 only") << Rights{.granted = {27}, .disabled = all, .mayModify = true};
    // Dropping t1, t13 and t29 leaves 26 rights and is expected to disable exactly Tool4, Tool44
    // and Tool56.
    QList<int> most = allRights();
    most.removeAll(1);
    most.removeAll(13);
    most.removeAll(29);
    QTest::newRow("all but t1, t13, t29") << Rights{
        .granted = most, .disabled = {"Tool4", "Tool44", "Tool56"}, .mayDelete = true, .mayModify = true};
}

void TestLogin::rights() {
    QFETCH(Rights, rights);
    addOperator("zs", "pw", rights.granted);
    // A right that does not read exactly True once trimmed is not granted.
    db::exec("UPDATE hn_pass SET t2 = ? WHERE t2 = 'False'", {"true"});
    // A granted t3 padded with blanks stays granted, and a lowercase true in an ungranted t2 stays
    // refused, so neither update changes the expected lists.
    db::exec("UPDATE hn_pass SET t3 = ? WHERE t3 = 'True'", {" True "});
    logIn("zs", "pw");
    QVERIFY(m_login->succeeded());
    QCOMPARE(disabledTools(), rights.disabled);
    QCOMPARE(app::context().rightDelete, rights.mayDelete);
    QCOMPARE(app::context().rightModify, rights.mayModify);
}

void TestLogin::prefillsTheSystemUserAndListsTheOperators() {
    addOperator("zs", "pw", {});
    // ZS differs from zs only in case, and the next operator has a NULL name.
    addOperator("ZS", "pw", {});
    addOperator(QVariant(), "pw", {});
    addOperator("ls", "pw", {});
    qputenv("USER", "operator7"); // the environment does not decide who runs the process
    QVERIFY(m_login->load());
    auto* name = m_login->findChild<QComboBox*>("C_NA");
    // The expected name comes from the password database for the effective user id, so it matches
    // whichever account runs the test.
    QCOMPARE(name->currentText(), QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    QStringList listed;
    for (int i = 0; i < name->count(); ++i)
        listed << name->itemText(i);
    listed.sort();
    // Neither ZS nor the NULL name is expected in the list, only ls and zs.
    QCOMPARE(listed, (QStringList{"ls", "zs"}));
    auto* password = m_login->findChild<QLineEdit*>("txtPassword");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    password->setText("pw");
    QCOMPARE(password->displayText(), "**");
    // CmdOK is the default button of the window.
    QVERIFY(m_login->findChild<QPushButton*>("CmdOK")->isDefault());
}

void TestLogin::everyPressCopiesTheDatabase() {
    addOperator("zs", "pw", allRights());
    QTemporaryDir dir;
    const QString target = dir.filePath("copy.mdb");
    // The data_link row names the path that each press copies the database to; a temporary
    // directory keeps the copy apart from other runs.
    db::exec("INSERT INTO data_link (s_path) VALUES (?)", {target});
    // Even an unknown name makes a copy; removing it after each check shows that the next press
    // makes a new one.
    logIn("nobody", "pw");
    QVERIFY(QFile::exists(target));
    QVERIFY(QFile::remove(target));
    logIn("zs", "wrong");
    QVERIFY(QFile::exists(target));
    QVERIFY(QFile::remove(target));
    // After the wrong password the name box still holds zs, so only the password is retyped before
    // pressing again.
    m_login->findChild<QLineEdit*>("txtPassword")->setText("pw");
    m_login->findChild<QPushButton*>("CmdOK")->click();
    QVERIFY(m_login->succeeded());
    QVERIFY(QFile::exists(target));
}

void TestLogin::enterPressesTheFocusedButton() {
    QVERIFY(m_login->load());
    m_login->show();
    // Key events reach the focused button only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_login.get()));
    auto* cancel = m_login->findChild<QPushButton*>("Cmdcancel");
    cancel->setFocus();
    // Return on the focused Cmdcancel presses cancel, not the default CmdOK, so the process is
    // asked to exit with 0.
    QTest::keyClick(cancel, Qt::Key_Return);
    QCOMPARE(m_prompter->exits, QList<int>{0});
    QVERIFY(m_prompter->messages.isEmpty()); // no log-in attempt was made
}

void TestLogin::cancelEndsTheProcessAndTheCloseBoxIsRefused() {
    QVERIFY(m_login->load());
    m_login->show();
    // close() returns false when the close event is refused; the window stays shown and no exit is
    // requested.
    QVERIFY(!m_login->close());
    QVERIFY(m_login->isVisible());
    QVERIFY(m_prompter->exits.isEmpty());
    m_login->findChild<QPushButton*>("Cmdcancel")->click();
    QCOMPARE(m_prompter->exits, QList<int>{0});
    QVERIFY(m_prompter->messages.isEmpty());
}

void TestLogin::databaseFailureEndsTheProcess() {
    addOperator("zs", "pw", allRights());
    QVERIFY(m_login->load());
    // Dropping hn_pass after load makes the query at the press fail, so the error comes from the
    // log-in check and not from loading.
    db::exec("DROP TABLE hn_pass");
    logIn("zs", "pw");
    // Only one message is expected, with no icon and naming the missing table, followed by a
    // request to exit with 1.
    QCOMPARE(m_prompter->messages.size(), 1);
    QCOMPARE(m_prompter->last().icon, ui::Icon::None);
    QVERIFY(m_prompter->last().text.contains("hn_pass"));
    QCOMPARE(m_prompter->exits, QList<int>{1});
    QVERIFY(!m_login->succeeded());
}

// Creates the application and runs every private slot as a test, with init and cleanup around each
// and each _data slot feeding its test.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
