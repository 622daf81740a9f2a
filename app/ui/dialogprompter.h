#pragma once

#include "app/ui/prompter.h"

namespace ui {

// The prompter of the running program: real Qt dialogs.
class DialogPrompter : public Prompter {
public:
    Answer ask(QWidget* parent, const Message& message) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter) override;
    void preview(QWidget* parent, const QString& caption, const report::PageSet& pages) override;
    void beep() override;
    QDateTime now() override;
    void exitProcess(int code) override;
};

} // namespace ui
