#include "app/appcontext.h"
#include "app/bands/activebar.h"
#include "app/db/sql.h"
#include "app/shell/mainwindow.h"
#include "app/shell/windowregistry.h"
#include "login/loginwindow.h"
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

const QString unknownName = QStringLiteral("没有此用户名，请重新选择！");
const QString wrongPassword = QStringLiteral("密码错误，请重新确认!");

// Every tool that a right governs, as the menus and side bar show them.
const QStringList rightTools{"Tool44", "Tool45", "Tool46", "Tool47", "Tool49", "Tool50", "Tool48",
                             "Tool60", "Tool61", "Tool62", "Tool63", "Tool64", "Tool4",  "Tool5",
                             "Tool41", "Tool66", "Tool67", "Tool68", "Tool70", "Tool71", "Tool51",
                             "Tool54", "Tool57", "Tool58", "Tool59", "Tool55", "Tool56"};

void addOperator(const QVariant& name, const QVariant& pass, const QList<int>& granted) {
    db::exec("INSERT INTO hn_pass (name, pass) VALUES (?, ?)", {name, pass});
    const qint64 id = db::lastInsertId();
    for (int right : granted)
        db::exec(QStringLiteral("UPDATE hn_pass SET t%1 = ? WHERE id = ?").arg(right), {"True", id});
}

QList<int> allRights() {
    QList<int> all;
    for (int i = 1; i <= 29; ++i)
        all << i;
    return all;
}

} // namespace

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

    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<shell::WindowRegistry> m_registry;
    std::unique_ptr<shell::MainWindow> m_main;
    std::unique_ptr<login::LoginWindow> m_login;
};

void TestLogin::init() {
    app::context() = {};
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_database = std::make_unique<TestDatabase>();
    db::exec("DELETE FROM hn_pass");
    db::exec("INSERT INTO sys_gsmc (yymc) VALUES (?)", {"木器厂"});
    app::context().companyName = "木器厂";
    m_registry = std::make_unique<shell::WindowRegistry>();
    m_main = std::make_unique<shell::MainWindow>(*m_registry);
    m_login = std::make_unique<login::LoginWindow>(m_main->bands(), m_main.get());
}

void TestLogin::cleanup() {
    m_login.reset();
    m_main.reset();
    m_registry.reset();
    m_database.reset();
    m_prompter.reset();
}

void TestLogin::logIn(const QString& name, const QString& password) {
    m_login->findChild<QComboBox*>("C_NA")->setEditText(name);
    m_login->findChild<QLineEdit*>("txtPassword")->setText(password);
    m_login->findChild<QPushButton*>("CmdOK")->click();
}

QStringList TestLogin::disabledTools() const {
    QStringList names;
    for (const bands::Tool* tool : m_main->findChildren<bands::Tool*>())
        if (!tool->isEnabled())
            names << tool->objectName();
    names.sort();
    return names;
}

void TestLogin::attempts_data() {
    QTest::addColumn<QVariant>("storedName");
    QTest::addColumn<QVariant>("storedPass");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<QString>("message"); // empty on success

    QTest::newRow("match") << QVariant("张三") << QVariant("abc") << "张三"
                           << "abc" << QString();
    QTest::newRow("unknown name") << QVariant("张三") << QVariant("abc") << "李四"
                                  << "abc" << unknownName;
    QTest::newRow("empty name") << QVariant("张三") << QVariant("abc") << ""
                                << "abc" << unknownName;
    QTest::newRow("name in other case") << QVariant("Admin") << QVariant("abc") << "admin"
                                        << "abc" << wrongPassword;
    QTest::newRow("password in other case") << QVariant("zs") << QVariant("abc") << "zs"
                                            << "ABC" << wrongPassword;
    QTest::newRow("blanks around stored password") << QVariant("zs") << QVariant("  abc ") << "zs"
                                                   << "abc" << QString();
    QTest::newRow("blanks around stored name") << QVariant(" zs ") << QVariant("abc") << " zs "
                                               << "abc" << wrongPassword;
    QTest::newRow("blanks around typed password") << QVariant("zs") << QVariant("abc") << "zs"
                                                  << " abc" << wrongPassword;
    QTest::newRow("null password") << QVariant("zs") << QVariant() << "zs"
                                   << "" << wrongPassword;
    // The boxes take 32,767 characters: a longer name or password can never be typed.
    const QString longest(32767, u'名');
    QTest::newRow("a name as long as the box takes")
        << QVariant(longest) << QVariant("abc") << longest << "abc" << QString();
    QTest::newRow("a name longer than the box takes")
        << QVariant(longest + u'名') << QVariant("abc") << longest + u'名' << "abc" << unknownName;
    QTest::newRow("a password longer than the box takes")
        << QVariant("zs") << QVariant(longest + u'码') << "zs" << longest + u'码' << wrongPassword;
    QTest::newRow("ideographic space is no blank") << QVariant("zs") << QVariant(u"abc\u3000"_qs) << "zs"
                                                   << "abc" << wrongPassword;
}

void TestLogin::attempts() {
    QFETCH(QVariant, storedName);
    QFETCH(QVariant, storedPass);
    QFETCH(QString, typedName);
    QFETCH(QString, typedPassword);
    QFETCH(QString, message);
    addOperator(storedName, storedPass, allRights());
    m_login->show();
    logIn(typedName, typedPassword);

    auto* name = m_login->findChild<QComboBox*>("C_NA");
    auto* password = m_login->findChild<QLineEdit*>("txtPassword");
    const QString status = m_main->bands().band("Band5")->tool("Tool38")->caption();
    if (message.isEmpty()) {
        QVERIFY(m_prompter->messages.isEmpty());
        QVERIFY(m_login->succeeded());
        QVERIFY(!m_login->isVisible());
        QCOMPARE(app::context().operatorName, storedName.toString());
        QCOMPARE(status,
                 u"木器厂     操作员 :"_qs + storedName.toString() + u"          操作时间:14:05:09"_qs);
        return;
    }
    QCOMPARE(m_prompter->texts(), QStringList{message});
    QCOMPARE(m_prompter->last().title, ui::systemTitle());
    QCOMPARE(m_prompter->last().icon, ui::Icon::Stop);
    QCOMPARE(m_prompter->last().buttons, ui::Buttons::Ok);
    QVERIFY(!m_login->succeeded());
    QVERIFY(m_login->isVisible());
    QVERIFY(app::context().operatorName.isEmpty());
    QVERIFY(status.isEmpty());
    QVERIFY(disabledTools().isEmpty());
    if (message == unknownName) {
        QCOMPARE(name->currentText(), QString());
        QCOMPARE(password->text(), typedPassword);
    } else {
        QCOMPARE(name->currentText(), typedName);
        QCOMPARE(password->text(), QString());
    }
}

void TestLogin::rights_data() {
    QTest::addColumn<QList<int>>("granted");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<bool>("mayDelete");
    QTest::addColumn<bool>("mayModify");
    QStringList all = rightTools;
    all.sort();
    QTest::newRow("all") << allRights() << QStringList{} << true << true;
    QTest::newRow("none") << QList<int>{} << all << false << false;
    QTest::newRow("t26 only") << QList<int>{26} << all << true << false;
    QTest::newRow("t27 only") << QList<int>{27} << all << false << true;
    QList<int> most = allRights();
    most.removeAll(1);
    most.removeAll(13);
    most.removeAll(29);
    QTest::newRow("all but t1, t13, t29") << most << QStringList{"Tool4", "Tool44", "Tool56"} << true << true;
}

void TestLogin::rights() {
    QFETCH(QList<int>, granted);
    QFETCH(QStringList, disabled);
    QFETCH(bool, mayDelete);
    QFETCH(bool, mayModify);
    addOperator("zs", "pw", granted);
    // A right that does not read exactly True once trimmed is not granted.
    db::exec("UPDATE hn_pass SET t2 = ? WHERE t2 = 'False'", {"true"});
    db::exec("UPDATE hn_pass SET t3 = ? WHERE t3 = 'True'", {" True "});
    logIn("zs", "pw");
    QVERIFY(m_login->succeeded());
    QCOMPARE(disabledTools(), disabled);
    QCOMPARE(app::context().rightDelete, mayDelete);
    QCOMPARE(app::context().rightModify, mayModify);
}

void TestLogin::prefillsTheSystemUserAndListsTheOperators() {
    addOperator("zs", "pw", {});
    addOperator("ZS", "pw", {});
    addOperator(QVariant(), "pw", {});
    addOperator("ls", "pw", {});
    qputenv("USER", "operator7"); // the environment does not decide who runs the process
    QVERIFY(m_login->load());
    auto* name = m_login->findChild<QComboBox*>("C_NA");
    QCOMPARE(name->currentText(), QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    QStringList listed;
    for (int i = 0; i < name->count(); ++i)
        listed << name->itemText(i);
    listed.sort();
    QCOMPARE(listed, (QStringList{"ls", "zs"}));
    QCOMPARE(m_login->findChild<QLineEdit*>("txtPassword")->echoMode(), QLineEdit::Password);
    QVERIFY(m_login->findChild<QPushButton*>("CmdOK")->isDefault());
}

void TestLogin::everyPressCopiesTheDatabase() {
    addOperator("zs", "pw", allRights());
    QTemporaryDir dir;
    const QString target = dir.filePath("copy.mdb");
    db::exec("INSERT INTO data_link (s_path) VALUES (?)", {target});
    logIn("nobody", "pw");
    QVERIFY(QFile::exists(target));
    QVERIFY(QFile::remove(target));
    logIn("zs", "wrong");
    QVERIFY(QFile::exists(target));
    QVERIFY(QFile::remove(target));
    m_login->findChild<QLineEdit*>("txtPassword")->setText("pw");
    m_login->findChild<QPushButton*>("CmdOK")->click();
    QVERIFY(m_login->succeeded());
    QVERIFY(QFile::exists(target));
}

void TestLogin::enterPressesTheFocusedButton() {
    QVERIFY(m_login->load());
    m_login->show();
    QVERIFY(QTest::qWaitForWindowActive(m_login.get()));
    auto* cancel = m_login->findChild<QPushButton*>("Cmdcancel");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    QCOMPARE(m_prompter->exits, QList<int>{0});
    QVERIFY(m_prompter->messages.isEmpty()); // no log-in attempt was made
}

void TestLogin::cancelEndsTheProcessAndTheCloseBoxIsRefused() {
    QVERIFY(m_login->load());
    m_login->show();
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
    db::exec("DROP TABLE hn_pass");
    logIn("zs", "pw");
    QCOMPARE(m_prompter->messages.size(), 1);
    QCOMPARE(m_prompter->last().icon, ui::Icon::None);
    QVERIFY(m_prompter->last().text.contains("hn_pass"));
    QCOMPARE(m_prompter->exits, QList<int>{1});
    QVERIFY(!m_login->succeeded());
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
