#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <functional>

class QWidget;
class ScriptedPrompter;

// A seeded walk of random steps through a window, in any order they may come. A step presses one of the
// window's buttons or takes one of the acts added (typing into a box, a click in a tree), each as likely
// as the others unless weighted. A button that shows and is enabled is clicked, as the clerk clicks it;
// a hidden or disabled one is pressed as a program working the window from outside calls its action,
// which must then refuse by itself. The check runs after every step; the walk ends at the first step
// that fails the test.
class RandomWalk {
public:
    using Act = std::function<void(QRandomGenerator& random)>;

    RandomWalk(QWidget* window, const QStringList& buttons, quint32 seed);

    // Another step to choose among, weight times as likely as the press of one button.
    void add(const Act& act, int weight = 1);
    // The first question a step asks is answered Yes or No at random, through prompter (any further one
    // No, as the prompter answers a question it has no answer for).
    void answerAtRandom(ScriptedPrompter& prompter) { m_prompter = &prompter; }
    // Presses the window's button of that name, as a step of the walk does.
    void press(const QString& button);
    // Takes steps steps, calling check after each with its number.
    void walk(int steps, const std::function<void(int step)>& check);

private:
    QWidget* m_window;
    QList<Act> m_acts;
    QRandomGenerator m_random;
    ScriptedPrompter* m_prompter = nullptr;
};
