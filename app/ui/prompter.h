#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

namespace report {
class PageSet;
}

namespace ui {

enum class Icon { None, Information, Question, Exclamation, Stop };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };
// Whether a save dialog asks before it lets the operator pick a file that exists.
enum class ExistingFile { Ask, Replace };

struct Message {
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// Everything that waits on the operator or reaches outside the program: message boxes, file dialogs,
// the print preview, the beep, the clock and ending the process. The program installs the real one;
// tests install one that answers from a script and never blocks.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer ask(QWidget* parent, const Message& message) = 0;
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter, ExistingFile existing = ExistingFile::Ask) = 0;
    // Shows a report's pages modally; returns when the operator closes the preview.
    virtual void preview(QWidget* parent, const QString& caption, const report::PageSet& pages) = 0;
    virtual void beep() = 0;
    virtual QDateTime now() = 0;
    // Ends the process at once, with no window's closing steps.
    virtual void exitProcess(int code) = 0;
    // Ends the process here, inside whatever event loop runs (a modal box's included): the code that opened
    // the box does not go on. The way out when nobody is there to answer.
    virtual void endProcessHere(int code) = 0;
};

// The installed prompter; while nobody is there (below), one that shows nothing and waits for nothing.
Prompter& prompter();
// Installs p (owned by the caller) and returns the one it replaces.
Prompter* setPrompter(Prompter* p);

// Whether a person is there to answer. When nobody is (the process is ending on a signal or with the
// desktop session), every message goes to the error output as it would have said it, a question taking
// 否; a file dialog is cancelled, and a preview and the beep are left out. The clock and the ways out stay
// the installed prompter's.
void setNobodyThere(bool nobodyThere);

// The title of every message of the stock room's own.
inline QString systemTitle() {
    return QStringLiteral("系统提示");
}

// Shorthands for the stock room's messages, all titled "系统提示".
void stop(QWidget* parent, const QString& text);
void exclamation(QWidget* parent, const QString& text);
// The units window's required-field message, the one message titled "提示" rather than "系统提示".
void hintExclamation(QWidget* parent, const QString& text);
void information(QWidget* parent, const QString& text);
bool question(QWidget* parent, const QString& text);
// A failure's description: OK only, no icon, the application's title.
void failure(QWidget* parent, const QString& description);

} // namespace ui
