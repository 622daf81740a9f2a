#pragma once

#include <QObject>

class QSocketNotifier;

namespace shell {

class WindowRegistry;

// SIGTERM, SIGINT, SIGHUP and the end of the desktop session take the exit tools' way out, without
// their question: every change under way is cancelled (an edited document goes back into the totals), then
// the process ends. Nothing waits for a person on the way: from the signal on, nobody is there to answer
// (ui::setNobodyThere), so a cancel that fails says why on the error output and leaves its entry in the
// journal for the next start. The handlers only write the signal's number into a pipe, the one thing a
// signal handler may safely do; the event loop reads it, a modal box's loop as well, and ends the program
// from there; within a transaction, once the outermost one has closed, so that its write is whole or
// absent. One instance, for the life of the program.
class OrderlyEnd : public QObject {
    Q_OBJECT
public:
    explicit OrderlyEnd(WindowRegistry& registry, QObject* parent = nullptr);
    ~OrderlyEnd() override;

    // Cancels every open change and ends the process, within whatever box is open; a change that cannot
    // be cancelled has said why on the error output, and the process ends all the same, with code 1. Asked
    // while a transaction is open, it does so once the transaction has committed or rolled back, the box
    // open meanwhile answered as by nobody.
    void end();

private:
    void readSignal();

    WindowRegistry& m_registry;
    QSocketNotifier* m_notifier = nullptr;
    bool m_asked = false; // the end is asked, and waits for a transaction or is under way
    bool m_ending = false;
};

} // namespace shell
