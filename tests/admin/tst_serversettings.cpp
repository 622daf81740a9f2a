/*
 * Tests the connection test and the window that edits the server settings in the data_link table.
 * init gives every test function a fresh ScriptedPrompter and TestDatabase, and cleanup drops
 * them. The first three tests time admin::testServerConnection against three servers that cannot
 * answer, and each must fail within its time-out plus some slack. The window tests open a
 * ServerSettingsWindow that deletes itself on close, type into its line edits, click its buttons,
 * and compare the data_link rows as settingsRows renders them.
 */
#include "admin/servertest.h"
#include "admin/windows/serversettingswindow.h"
#include "app/db/statements/sql.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QUdpSocket>
#include <QtTest>
#include <memory>

namespace {

// The message a failed Cmdtry shows; testUsesTheBoxesAsTheyShow expects it as the only message.
const QString failed = QStringLiteral("服务器设置有问题，请重新核对。");
// Object names of the four line edits, in the same order as the labels in showsItsBoxesAndButtons
// and the first four columns that settingsRows selects.
const QStringList boxes{"txtServer", "txtUID", "txtPWD", "txtDatabase"};

// A test of the connection ends at its time-out; a busy machine may take some seconds more to get there
// (CI runs beside other builds), while a time-out that is not kept holds the program far longer: the
// server's browser alone is asked for 16 seconds, and a silent server is waited for without end.
constexpr qint64 kBusyMachineSlackMs = 6000;

// With timeoutSeconds 2 the limit is 2 * 1000 + 6000 = 8000 ms, and a failure prints the elapsed
// milliseconds.
void endsWithinTheTimeout(const QElapsedTimer& clock, int timeoutSeconds) {
    QVERIFY2(clock.elapsed() < timeoutSeconds * 1000 + kBusyMachineSlackMs,
             qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
}

// A loopback port on which nothing listens.
quint16 closedPort() {
    // With no port given, listen() takes any free loopback port; the listener closes when probe is
    // destroyed, so the returned port has no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort(); // free again once probe is gone
}

// Each data_link row in id order, with its columns joined by '|' and Null shown as "∅". An empty
// string and a Null therefore read differently: "" leaves nothing between two pipes, while Null
// gives "∅".
QStringList settingsRows() {
    const db::RecordSet set =
        db::query("SELECT datasource, userID, password, \"database\", s_path FROM data_link ORDER BY id");
    QStringList result;
    for (int i = 0; i < set.recordCount(); ++i) {
        QStringList values;
        for (const QString& column : set.columns()) {
            const QVariant value = set.valueAt(i, column);
            values << (value.isNull() ? QStringLiteral("∅") : value.toString());
        }
        result << values.join('|');
    }
    return result;
}

} // namespace

class TestServerSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dropOffscreenWarnings(); }
    void init();
    void cleanup();
    void closedPortFailsWithinTheTimeout();
    void silentServerFailsWithinTheTimeout();
    void instanceNameFailsWithinTheTimeout();
    void showsItsBoxesAndButtons();
    void emptyTableGetsARowOnlyByConfirm();
    void confirmWritesTheBoxesAndLeavesTheCopyPath();
    void returnAndEscapeDropTheChanges();
    void testUsesTheBoxesAsTheyShow();

private:
    admin::ServerSettingsWindow* open();
    void type(admin::ServerSettingsWindow* window, const QString& box, const QString& text);

    // Both are recreated by init before every test function, so no test sees rows or messages left
    // by another.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TestDatabase> m_database;
};

void TestServerSettings::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_database = std::make_unique<TestDatabase>();
}

void TestServerSettings::cleanup() {
    m_database.reset();
    m_prompter.reset();
}

admin::ServerSettingsWindow* TestServerSettings::open() {
    auto* window = new admin::ServerSettingsWindow;
    // close() then deletes the window through a posted DeferredDelete event; the tests send those
    // events and check that their QPointer has gone null.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

void TestServerSettings::type(admin::ServerSettingsWindow* window, const QString& box, const QString& text) {
    auto* edit = window->findChild<QLineEdit*>(box);
    // selectAll followed by insert replaces the old text. For an empty text, del() removes the
    // selected old text, so the box ends up holding "".
    edit->selectAll();
    edit->insert(text); // as typed: Chinese cannot be sent as key clicks
    if (text.isEmpty())
        edit->del();
}

void TestServerSettings::closedPortFailsWithinTheTimeout() {
    // A 2-second time-out allows 8000 ms in endsWithinTheTimeout.
    const int timeout = 2;
    QElapsedTimer clock;
    clock.start();
    // A quote in any value is only a character of that value.
    QVERIFY(!admin::testServerConnection(
        {QStringLiteral("127.0.0.1:%1").arg(closedPort()), "sa';Data Source='x", "p'w", "db'"}, timeout));
    endsWithinTheTimeout(clock, timeout);
}

void TestServerSettings::silentServerFailsWithinTheTimeout() {
    // Accepts the connection (the system does that for a listening socket) and never answers.
    QTcpServer silent;
    // The listener stays open until the function returns, so a connection is accepted but nothing
    // is ever sent back.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const int timeout = 2;
    QElapsedTimer clock;
    clock.start();
    // Here the password and the database are empty strings.
    QVERIFY(!admin::testServerConnection(
        {QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), "sa", "", ""}, timeout));
    endsWithinTheTimeout(clock, timeout);
}

// host\instance first asks the server's browser (UDP 1434) for the instance's port; a browser that never
// answers held the program far past the limit.
void TestServerSettings::instanceNameFailsWithinTheTimeout() {
    QUdpSocket browser; // silent: takes the question and never answers (when the port is free here)
    browser.bind(QHostAddress::LocalHost, 1434);
    const int timeout = 2;
    QElapsedTimer clock;
    clock.start();
    // The backslash form carries an instance name and no port.
    QVERIFY(!admin::testServerConnection({QStringLiteral("127.0.0.1\\SQLEXPRESS"), "sa", "", ""}, timeout));
    endsWithinTheTimeout(clock, timeout);
}

void TestServerSettings::showsItsBoxesAndButtons() {
    QPointer<admin::ServerSettingsWindow> window = open();
    QCOMPARE(window->windowTitle(), QString("服务器连接设置"));
    QVERIFY(window->findChild<QGroupBox*>("fraStep3"));
    const QStringList labels{"服务器名称：", "用户名称：", "用户密码：", "数据库名称："};
    // labels is indexed like boxes. The inner loop ORs over every label, so one label whose buddy
    // is the edit and whose text matches is enough.
    for (int i = 0; i < boxes.size(); ++i) {
        auto* edit = window->findChild<QLineEdit*>(boxes.at(i));
        QCOMPARE(edit->echoMode(), QLineEdit::Normal); // the password shows as typed
        bool labelled = false;
        for (auto* label : window->findChildren<QLabel*>())
            labelled = labelled || (label->buddy() == edit && label->text() == labels.at(i));
        QVERIFY2(labelled, qPrintable(boxes.at(i)));
    }
    QCOMPARE(window->findChild<QPushButton*>("Cmdtry")->text(), QString("试连"));
    QCOMPARE(window->findChild<QPushButton*>("CmdOK")->text(), QString("确认"));
    QCOMPARE(window->findChild<QPushButton*>("Cmdcancel")->text(), QString("返回"));
    window->close();
}

// Shows three steps on one row. Opening and closing writes nothing. Confirming empty boxes writes
// a single row, closes the window, and stores every column as Null. A later confirm rewrites that
// same row rather than adding a second one.
void TestServerSettings::emptyTableGetsARowOnlyByConfirm() {
    QPointer<admin::ServerSettingsWindow> window = open();
    for (const QString& box : boxes)
        QCOMPARE(window->findChild<QLineEdit*>(box)->text(), QString());
    window->close();
    QVERIFY(settingsRows().isEmpty());

    window = open();
    window->findChild<QPushButton*>("CmdOK")->click();
    // Untouched boxes are stored as Null, and s_path, which has no box, is Null as well.
    QCOMPARE(settingsRows(), QStringList{"∅|∅|∅|∅|∅"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);

    window = open();
    type(window, "txtServer", "仓库服务器");
    window->findChild<QPushButton*>("CmdOK")->click();
    // The list still holds one row, so the second confirm updated the first row.
    QCOMPARE(settingsRows(), QStringList{"仓库服务器|∅|∅|∅|∅"});
}

void TestServerSettings::confirmWritesTheBoxesAndLeavesTheCopyPath() {
    // Two rows are planted. The boxes show the first row in id order and confirm writes only that
    // row; s_path and the second row are left as they were.
    db::exec(
        "INSERT INTO data_link (datasource, userID, password, \"database\", s_path) VALUES (?, ?, ?, ?, ?)",
        {"old", "sa", "pw", "stock", "/backup/copy.mdb"});
    db::exec("INSERT INTO data_link (datasource) VALUES (?)", {"second"});
    QPointer<admin::ServerSettingsWindow> window = open();
    QCOMPARE(window->findChild<QLineEdit*>("txtServer")->text(), QString("old"));
    QCOMPARE(window->findChild<QLineEdit*>("txtPWD")->text(), QString("pw"));
    type(window, "txtServer", "srv'1");
    type(window, "txtUID", "李 四");
    // Emptying the password stores "" rather than Null, which gives the empty field between "李 四"
    // and "ck" in the expected row.
    type(window, "txtPWD", "");
    type(window, "txtDatabase", "ck");
    window->findChild<QPushButton*>("CmdOK")->click();
    QCOMPARE(settingsRows(), (QStringList{"srv'1|李 四||ck|/backup/copy.mdb", "second|∅|∅|∅|∅"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

void TestServerSettings::returnAndEscapeDropTheChanges() {
    db::exec("INSERT INTO data_link (datasource) VALUES (?)", {"old"});
    // The first pass leaves through the Cmdcancel button and the second through the Escape key.
    for (bool escape : {false, true}) {
        QPointer<admin::ServerSettingsWindow> window = open();
        // Makes the window active so that the Escape key is handled as it would be in the focused
        // window.
        QApplication::setActiveWindow(window);
        type(window, "txtServer", "new");
        if (escape)
            QTest::keyClick(window->findChild<QLineEdit*>("txtServer"), Qt::Key_Escape);
        else
            window->findChild<QPushButton*>("Cmdcancel")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        // After either way out, the stored row still reads "old".
        QCOMPARE(settingsRows(), QStringList{"old|∅|∅|∅|∅"});
    }
}

void TestServerSettings::testUsesTheBoxesAsTheyShow() {
    db::exec("INSERT INTO data_link (datasource) VALUES (?)", {"old"});
    QPointer<admin::ServerSettingsWindow> window = open();
    // The server points at a loopback port with no listener, and the user name carries a quote.
    type(window, "txtServer", QStringLiteral("127.0.0.1:%1").arg(closedPort()));
    type(window, "txtUID", "sa'");
    window->findChild<QPushButton*>("Cmdtry")->click();
    QCOMPARE(m_prompter->texts(), QStringList{failed});
    QCOMPARE(m_prompter->last().icon, ui::Icon::Information);
    QCOMPARE(m_prompter->last().title, QString("系统提示"));
    // A failed test leaves the window open.
    QVERIFY(window);
    // The test writes nothing, and the database file is still the one in use.
    QCOMPARE(settingsRows(), QStringList{"old|∅|∅|∅|∅"});
    // An insert into another table reports one changed row, so the database still takes writes
    // after the try.
    QCOMPARE(db::exec("INSERT INTO sys_jldw (jldw) VALUES (?)", {"件"}), 1);
    window->close();
}

QTEST_MAIN(TestServerSettings)
#include "tst_serversettings.moc"
