#pragma once

#include <QObject>

class QSocketNotifier;

namespace shell {

class WindowRegistry;

// SIGTERM, SIGINT, SIGHUP and the end of the desktop session take the exit tools' way out, without
// their question: every change under way is cancelled (an edited document goes back into the totals), then
// the process ends. The handlers only write the signal's number into a pipe, the one thing a signal
// handler may safely do; the event loop reads it and ends the program from there. One instance, for
// the life of the program.
class OrderlyEnd : public QObject {
    Q_OBJECT
public:
    explicit OrderlyEnd(WindowRegistry& registry, QObject* parent = nullptr);
    ~OrderlyEnd() override;

    // Cancels every open change and ends the process; a change that cannot be cancelled has said why,
    // and the process ends all the same, since nobody is there to answer.
    void end();

private:
    void readSignal();

    WindowRegistry& m_registry;
    QSocketNotifier* m_notifier = nullptr;
    bool m_ending = false;
};

} // namespace shell
