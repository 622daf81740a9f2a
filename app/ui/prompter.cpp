#include "app/ui/prompter.h"

#include <QCoreApplication>

namespace ui {
namespace {
Prompter* g_prompter = nullptr;
}

Prompter& prompter() {
    Q_ASSERT(g_prompter);
    return *g_prompter;
}

Prompter* setPrompter(Prompter* p) {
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
    prompter().ask(parent, {QCoreApplication::applicationName(), description, Icon::None, Buttons::Ok});
}

} // namespace ui
