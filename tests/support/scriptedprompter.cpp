/*
 * Installs itself as the app's prompter on construction and puts the previous one back on
 * destruction, so prompters must end in reverse order of creation. Each dialog call is recorded in
 * a public list and answered from the front of the matching scripted list, or with a default once
 * that list is empty.
 */
#include "tests/support/scriptedprompter.h"

ScriptedPrompter::ScriptedPrompter() : m_previous(ui::setPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter() {
    ui::setPrompter(m_previous);
}

QStringList ScriptedPrompter::texts() const {
    QStringList result;
    for (const ui::Message& message : messages)
        result << message.text;
    return result;
}

ui::Answer ScriptedPrompter::ask(QWidget*, const ui::Message& message) {
    messages << message;
    if (message.buttons == ui::Buttons::Ok)
        return ui::Answer::Ok;
    return answers.isEmpty() ? ui::Answer::No : answers.takeFirst();
}

QString ScriptedPrompter::openFileName(QWidget*, const QString& caption, const QString&,
                                       const QString& filter) {
    fileDialogs << FileDialog{false, caption, filter, ui::ExistingFile::Ask};
    return openFiles.isEmpty() ? QString() : openFiles.takeFirst();
}

QString ScriptedPrompter::saveFileName(QWidget*, const QString& caption, const QString& directory,
                                       const QString& filter, ui::ExistingFile existing) {
    fileDialogs << FileDialog{true, caption, filter, existing};
    // directory is kept as the file the dialog proposed, whether or not a name is scripted.
    saveProposals << directory;
    return saveFiles.isEmpty() ? QString() : saveFiles.takeFirst();
}

void ScriptedPrompter::preview(QWidget*, const QString& caption, const report::PageSet& pages) {
    previewCaptions << caption;
    // onPreview lets a test look at the pages while the program is still inside its preview call.
    if (onPreview)
        onPreview(caption, pages);
}
