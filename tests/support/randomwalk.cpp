/*
 * Keeps a list of acts, one per button plus each added act repeated by its weight, and draws steps
 * from it with a generator seeded by the caller, so a walk can be run again from its seed.
 */
#include "tests/support/randomwalk.h"

#include "tests/support/scriptedprompter.h"

#include <QAbstractButton>
#include <QtTest>

RandomWalk::RandomWalk(QWidget* window, const QStringList& buttons, quint32 seed)
    : m_window(window), m_random(seed) {
    for (const QString& button : buttons)
        m_acts << [this, button](QRandomGenerator&) { press(button); };
}

void RandomWalk::add(const Act& act, int weight) {
    // Weight is kept by repetition. With two buttons and one act of weight 3, the list holds five
    // entries and the act is drawn 3 times in 5.
    for (int i = 0; i < weight; ++i)
        m_acts << act;
}

void RandomWalk::press(const QString& name) {
    auto* button = m_window->findChild<QAbstractButton*>(name);
    QVERIFY2(button, qPrintable(name));
    if (button->isEnabled() && button->isVisibleTo(m_window))
        button->click();
    else
        emit button->clicked();
}

void RandomWalk::walk(int steps, const std::function<void(int step)>& check) {
    for (int step = 0; step < steps; ++step) {
        if (m_prompter)
            m_prompter->answers = {m_random.bounded(2) ? ui::Answer::Yes : ui::Answer::No};
        m_acts.at(m_random.bounded(int(m_acts.size())))(m_random);
        if (m_prompter)
            m_prompter->answers.clear();
        if (QTest::currentTestFailed())
            return;
        check(step);
        if (QTest::currentTestFailed())
            return;
    }
}
