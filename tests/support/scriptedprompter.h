#pragma once

#include "app/ui/prompter.h"

#include <QList>
#include <QStringList>
#include <functional>

// Answers every prompt from a script and records what the program asked, so tests never block.
class ScriptedPrompter : public ui::Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    // Answers for the next Yes/No questions, in order; an unscripted question is answered No.
    QList<ui::Answer> answers;
    QList<ui::Message> messages;
    QStringList openFiles;     // returned by the next open-file dialogs, in order
    QStringList saveFiles;     // returned by the next save-file dialogs, in order
    QStringList saveProposals; // the file each save-file dialog proposed
    // Every file dialog shown, in order.
    struct FileDialog {
        bool save;
        QString caption;
        QString filter;
        ui::ExistingFile existing;
    };
    QList<FileDialog> fileDialogs;
    QStringList previewCaptions;
    std::function<void(const QString& caption, const report::PageSet& pages)> onPreview;
    int beeps = 0;
    QList<int> exits;
    QList<int> endsHere; // endProcessHere's codes
    QDateTime clock = QDateTime(QDate(2004, 4, 19), QTime(14, 5, 9));

    QStringList texts() const;
    ui::Message last() const { return messages.isEmpty() ? ui::Message{} : messages.last(); }

    ui::Answer ask(QWidget* parent, const ui::Message& message) override;
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString& filter) override;
    QString saveFileName(QWidget*, const QString& caption, const QString& directory, const QString& filter,
                         ui::ExistingFile existing) override;
    void preview(QWidget* parent, const QString& caption, const report::PageSet& pages) override;
    void beep() override { ++beeps; }
    QDateTime now() override { return clock; }
    void exitProcess(int code) override { exits << code; }
    void endProcessHere(int code) override { endsHere << code; }

private:
    ui::Prompter* m_previous;
};
