/*
 * Holds the process-wide prompter pointer and a flag that sends every request to NobodyThere
 * instead. The message shorthands build a Message and go through prompter(), so they obey the
 * flag. A prompter must be installed before the first request while the flag is off. It must also
 * be installed while the flag is on, because NobodyThere passes the clock and both exits through
 * to it.
 */
#include "app/ui/prompter.h"

#include <QCoreApplication>
#include <cstdio>

namespace ui {
namespace {

Prompter* g_prompter = nullptr;

Prompter& installed() {
    // Q_ASSERT checks only in debug builds.
    Q_ASSERT(g_prompter);
    return *g_prompter;
}

// The prompter while nobody is there to answer.
class NobodyThere : public Prompter {
public:
    Answer ask(QWidget*, const Message& message) override {
        const bool question = message.buttons == Buttons::YesNo;
        // A full-width colon joins title and text: the title 系统提示 with text X becomes 系统提示：X. An
        // empty title leaves the text alone.
        QString said = message.title.isEmpty() ? message.text : message.title + u'：' + message.text;
        if (question)
            said += QStringLiteral("\n（无人回答，按“否”处理。）");
        const QByteArray bytes = (said + u'\n').toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
        // With nobody to answer, every question answers No, so any confirmation is declined.
        return question ? Answer::No : Answer::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, ExistingFile) override {
        return {};
    }
    void preview(QWidget*, const QString&, const report::PageSet&) override {}
    void beep() override {}
    // The clock and both ways out still go through installed(), so these calls need an installed
    // prompter.
    QDateTime now() override { return installed().now(); }
    void exitProcess(int code) override { installed().exitProcess(code); }
    void endProcessHere(int code) override { installed().endProcessHere(code); }
};

NobodyThere g_nobodyThere;
// This starts false, so the installed prompter answers until setNobodyThere(true) is called.
bool g_nobodyIsThere = false;

} // namespace

Prompter& prompter() {
    return g_nobodyIsThere ? g_nobodyThere : installed();
}

void setNobodyThere(bool nobodyThere) {
    g_nobodyIsThere = nobodyThere;
}

Prompter* setPrompter(Prompter* p) {
    // The previous pointer is returned so that a caller can put it back; ownership stays with the
    // caller.
    Prompter* previous = g_prompter;
    g_prompter = p;
    return previous;
}

void stop(QWidget* parent, const QString& text) {
    prompter().ask(parent, {systemTitle(), text, Icon::Stop, Buttons::Ok});
}

void exclamation(QWidget* parent, const QString& text) {
    prompter().ask(parent, {systemTitle(), text, Icon::Exclamation, Buttons::Ok});
}

void hintExclamation(QWidget* parent, const QString& text) {
    prompter().ask(parent, {QStringLiteral("提示"), text, Icon::Exclamation, Buttons::Ok});
}

void information(QWidget* parent, const QString& text) {
    prompter().ask(parent, {systemTitle(), text, Icon::Information, Buttons::Ok});
}

bool question(QWidget* parent, const QString& text) {
    return prompter().ask(parent, {systemTitle(), text, Icon::Question, Buttons::YesNo}) == Answer::Yes;
}

void failure(QWidget* parent, const QString& description) {
    // Unlike the other shorthands, this uses the application's name as the title and shows no
    // icon.
    prompter().ask(parent, {QCoreApplication::applicationName(), description, Icon::None, Buttons::Ok});
}

} // namespace ui
