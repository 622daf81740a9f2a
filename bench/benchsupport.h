#pragma once

#include "app/ui/prompter.h"

#include <QDateTime>
#include <QElapsedTimer>

class QTemporaryDir;

// What the benchmark programs share: the timer, the prompter and the database they fill.
namespace bench {

template <typename Action> double milliseconds(Action action) {
    QElapsedTimer timer;
    timer.start();
    action();
    return timer.nsecsElapsed() / 1e6;
}

// Shows nothing and answers Ok; a message is printed, since any message means a wrong figure.
class QuietPrompter : public ui::Prompter {
public:
    explicit QuietPrompter(const QDateTime& now) : m_now(now) {}

    ui::Answer ask(QWidget*, const ui::Message& message) override;
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         ui::ExistingFile) override {
        return {};
    }
    void preview(QWidget*, const QString&, const report::PageSet&) override {}
    void beep() override {}
    QDateTime now() override { return m_now; }
    void exitProcess(int) override {}
    void endProcessHere(int) override {}

private:
    QDateTime m_now;
};

// Creates an empty database from the schema in the folder and opens it; false, with the reason printed,
// when it cannot be created.
bool openNewDatabase(const QTemporaryDir& dir);

} // namespace bench
