#include "app/shell/orderlyend.h"

#include "app/db/statements/transaction.h"
#include "app/shell/windowregistry.h"
#include "app/ui/prompter.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace shell {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_pipe[2] = {-1, -1};

extern "C" void writeSignal(int number) {
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1); // full pipe: one is pending
    errno = saved;
}

} // namespace

OrderlyEnd::OrderlyEnd(WindowRegistry& registry, QObject* parent) : QObject(parent), m_registry(registry) {
#ifndef QT_NO_SESSIONMANAGER
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this, &OrderlyEnd::end);
#endif
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1; // the signals keep their defaults
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &OrderlyEnd::readSignal);
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

OrderlyEnd::~OrderlyEnd() {
    if (m_asked) {
        ui::setNobodyThere(false);
        db::afterOutermostTransaction({});
    }
    if (!m_notifier)
        return;
    for (const int number : kSignals)
        ::signal(number, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void OrderlyEnd::readSignal() {
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    end();
}

void OrderlyEnd::end() {
    // The process is ending: a second signal changes nothing.
    if (m_ending)
        return;
    m_asked = true;
    ui::setNobodyThere(true);
    // An event loop turns within a transaction (a box's, say): ended now, the process would lose what the
    // transaction wrote and every cancel made within it. The end waits until the outermost transaction has
    // closed and the action that closed it has finished, and runs from the next turn of an event loop; the
    // box open now is answered as nobody there answers it, so that the action goes on.
    if (db::inTransaction()) {
        db::afterOutermostTransaction(
            [this] { QMetaObject::invokeMethod(this, &OrderlyEnd::end, Qt::QueuedConnection); });
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->reject();
        return;
    }
    m_ending = true;
    const bool cancelled = m_registry.abandonChanges();
    // A box may be open (a refusal, a question, a file dialog): the code that opened it must not go on
    // once its change is cancelled, so the process ends here rather than by leaving the event loops. A change
    // left for the next start is no clean end, and whoever ended the program (a script, the session) hears
    // so.
    ui::prompter().endProcessHere(cancelled ? 0 : 1);
}

} // namespace shell
