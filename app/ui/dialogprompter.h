#pragma once

#include "app/ui/prompter.h"

#include <functional>
#include <optional>

namespace ui {

// The prompter of the running program: real Qt dialogs.
class DialogPrompter : public Prompter {
public:
    using Previewer =
        std::function<void(QWidget* parent, const QString& caption, const report::PageSet& pages)>;

    explicit DialogPrompter(Previewer previewer = {});

    Answer ask(QWidget* parent, const Message& message) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter, ExistingFile existing) override;
    void preview(QWidget* parent, const QString& caption, const report::PageSet& pages) override;
    void beep() override;
    QDateTime now() override;
    void exitProcess(int code) override;
    void endProcessHere(int code) override;

    // The code of the last request to end the process. Before the event loop runs there is no loop to
    // leave: main() returns this code instead of entering it.
    std::optional<int> exitCode() const { return m_exitCode; }

private:
    Previewer m_previewer;
    std::optional<int> m_exitCode;
};

} // namespace ui
