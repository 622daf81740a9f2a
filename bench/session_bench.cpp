// A clerk's long session: 2,000 rounds through the fifteen writing windows, each opened by its tool on
// the main window: 新增, typing (a document's line picked from the picker too), 取消, 编辑, the same text
// typed again, 确认, navigation, 打印 with its preview painted, and 返回, which deletes the window. Prints
// the resident memory (VmRSS) after the first round, after 100 rounds and at the end. Every step is
// checked, and the first that goes wrong ends the run with what it was; so does growth of more than 5 MB
// after round 100, or a widget left behind.
#include "app/appcontext.h"
#include "app/db/statements/datacontrol.h"
#include "app/grid/boundgrid.h"
#include "app/report/pageset.h"
#include "app/report/previewdialog.h"
#include "app/shell/mainwindow.h"
#include "app/shell/recordwindow.h"
#include "app/shell/tooltable.h"
#include "app/shell/windowregistry.h"
#include "program/windowset.h"
#include "tests/support/gridtyping.h"
#include "tests/support/offscreenwarnings.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"
#include "tests/support/windowstate.h"
#include "tests/support/writingwindows.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <malloc.h>
#include <stdexcept>

namespace {

// VmRSS of /proc/self/status, in kB.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void require(bool holds, const QString& window, const QString& what) {
    if (!holds)
        throw Failure(qPrintable(QStringLiteral("%1: %2").arg(window, what)));
}

// The first box that takes typing, in the order the window made its boxes.
QLineEdit* firstOpenBox(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly() &&
            box->objectName().startsWith("Text"))
            return box;
    return nullptr;
}

class Session {
public:
    Session() : m_main(m_registry) {
        program::registerWindows(m_registry);
        m_windows = writingWindows();
        for (const shell::ToolDesign& tool : shell::toolTable())
            if (tool.command == shell::Command::OpenWindow)
                m_tools.insert(QString::fromLatin1(tool.target), QString::fromLatin1(tool.name));
        m_main.show(); // the windows take their places in its work area
        // The preview as the clerk sees it, shown and painted; closed again, as the clerk closes it.
        m_prompter.onPreview = [this](const QString& caption, const report::PageSet& pages) {
            report::PreviewDialog preview(QApplication::activeWindow(), caption, pages);
            preview.show();
            settle();
            m_previewed = pages.pageCount();
        };
    }

    // One round: every writing window once.
    void round() {
        ++m_round;
        for (const QString& name : m_windows)
            work(name);
    }

private:
    // What the event loop does between two of the clerk's acts, the deletions it holds included.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void press(shell::RecordWindow* window, const char* button) {
        const QString name = window->objectName(); // 返回 deletes the window
        QPushButton* pushed = window->button(QString::fromLatin1(button));
        require(pushed && pushed->isEnabled(), name, QStringLiteral("%1 is off").arg(button));
        pushed->click();
        settle();
        require(m_prompter.messages.isEmpty(), name,
                QStringLiteral("%1 said: %2").arg(button, m_prompter.texts().join(u'/')));
    }

    // Types a new text into the first open box; for a document a line's name too, which fills the
    // picker, and picks its first item into the line.
    void typeNew(shell::RecordWindow* window) {
        const QString name = window->objectName();
        QLineEdit* box = firstOpenBox(window);
        require(box, name, "no box takes typing");
        QTest::keyClicks(box, QStringLiteral("Tavro"));
        require(box->text().endsWith(QStringLiteral("Tavro")), name, "the typing was lost");
        auto* picker = window->findChild<QTableView*>("TDBGrid2");
        if (!picker)
            return;
        auto* lines = window->findChild<grid::BoundGrid*>("TDBGrid1");
        const int row = lines->model()->rowCount() - 1;
        require(startTyping(lines, row, "cpmc", "Table"), name, "the lines take no typing");
        settle();
        require(picker->isVisible() && picker->model()->rowCount() > 0, name, "the picker found nothing");
        emit picker->clicked(picker->model()->index(0, 0));
        settle();
        require(lines->model()->index(row, 0).data().toString() == "C0001", name, "the pick filled no line");
    }

    // Types the first open box's text over it again: an edit that stores what was there.
    void retype(shell::RecordWindow* window) {
        QLineEdit* box = firstOpenBox(window);
        require(box, window->objectName(), "no box takes typing");
        const QString text = box->text();
        box->selectAll();
        QInputMethodEvent typed; // as a Chinese input method types
        typed.setCommitString(text);
        QCoreApplication::sendEvent(box, &typed);
        require(box->text() == text, window->objectName(), "the typing was lost");
    }

    // The window as every round leaves it after adding or editing: as the second round left it (the first
    // round's 确认 stores the seeded records as the window stores them).
    void requireSettled(shell::RecordWindow* window, const QString& after) {
        const QString name = window->objectName();
        const QStringList state = windowState(window);
        const QString key = name + u' ' + after;
        const auto first = m_settled.constFind(key);
        if (m_round <= 2)
            m_settled.insert(key, state);
        else if (state != *first) {
            QStringList changed;
            for (const QString& line : *first)
                if (!state.contains(line))
                    changed << QStringLiteral("- ") + line;
            for (const QString& line : state)
                if (!first->contains(line))
                    changed << QStringLiteral("+ ") + line;
            require(false, name,
                    QStringLiteral("shows another state after %1:\n%2").arg(after, changed.join(u'\n')));
        }
    }

    void work(const QString& name) {
        m_main.toolClick(m_tools.value(name)); // the side bar's button
        settle();
        QPointer<QWidget> opened = m_registry.window(name);
        auto* window = qobject_cast<shell::RecordWindow*>(opened.data());
        require(window && window->isVisible(), name, "did not open");
        require(window->records()->hasCurrent(), name, "shows no record");

        press(window, "Cmdadd");
        require(window->mode() == shell::RecordWindow::Mode::Adding, name, "新增 did not start adding");
        typeNew(window);
        press(window, "Cmdcancel");
        require(!window->isChanging(), name, "取消 left the window adding");
        press(window, "cmdqd");
        requireSettled(window, "新增 and 取消");

        press(window, "cmdmd");
        press(window, "Cmdedit");
        require(window->mode() == shell::RecordWindow::Mode::Editing, name, "编辑 did not start editing");
        retype(window);
        press(window, "CmdOK");
        require(!window->isChanging(), name, "确认 left the window editing");
        press(window, "cmdnext");
        press(window, "cmdxq");
        requireSettled(window, "编辑 and 确认");

        if (window->button("Cmdprint")) {
            m_previewed = 0;
            press(window, "Cmdprint");
            require(m_previewed > 0, name, "打印 showed no page");
            m_prompter.previewCaptions.clear();
        }

        press(window, "Cmdreturn");
        require(opened.isNull() && !m_registry.window(name), name, "返回 left the window");
    }

    ScriptedPrompter m_prompter;
    shell::WindowRegistry m_registry;
    shell::MainWindow m_main;
    QStringList m_windows;
    QHash<QString, QString> m_tools; // the tool that opens each window
    QHash<QString, QStringList> m_settled;
    int m_round = 0;
    int m_previewed = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    dropOffscreenWarnings();
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    const int warmUp = std::min(rounds, 100);
    constexpr long allowedKb = 5 * 1024;
    TestDatabase database;
    seedARecordForEveryWindow();
    app::context().rightModify = true;
    app::context().rightDelete = true;

    Session session;
    const long start = residentKb();
    long first = 0;
    long warm = 0;
    qsizetype widgets = 0;
    try {
        for (int round = 1; round <= rounds; ++round) {
            session.round();
            if (round == 1)
                first = residentKb();
            if (round == warmUp) {
                warm = residentKb();
                widgets = QApplication::allWidgets().size();
            }
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    const long end = residentKb();
    const struct mallinfo2 heap = mallinfo2();
    std::printf("resident memory (VmRSS), %d writing windows a round:\n", int(writingWindows().size()));
    std::printf("  main window, no window opened yet: %7.1f MB\n", start / 1024.0);
    std::printf("  after the first round:             %7.1f MB\n", first / 1024.0);
    std::printf("  after %4d rounds:                 %7.1f MB\n", warmUp, warm / 1024.0);
    std::printf("  after %4d rounds:                 %7.1f MB (%+.1f MB since round %d)\n", rounds,
                end / 1024.0, (end - warm) / 1024.0, warmUp);
    std::printf("  of which the heap: %.1f MB in use, %.1f MB freed and kept by the allocator\n",
                heap.uordblks / 1048576.0, heap.fordblks / 1048576.0);
    if (QApplication::allWidgets().size() != widgets) {
        std::fprintf(stderr, "widgets alive: %lld after round %d, %lld at the end\n", qlonglong(widgets),
                     warmUp, qlonglong(QApplication::allWidgets().size()));
        return 1;
    }
    if (end - warm > allowedKb) {
        std::fprintf(stderr, "the session grew by more than %ld MB after its warm-up\n", allowedKb / 1024);
        return 1;
    }
    return 0;
}
