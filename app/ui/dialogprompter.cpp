#include "app/ui/dialogprompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

DialogPrompter::DialogPrompter(Previewer previewer) : m_previewer(std::move(previewer)) {}

Answer DialogPrompter::ask(QWidget* parent, const Message& message) {
    QMessageBox box(boxIcon(message.icon), message.title, message.text, QMessageBox::NoButton, parent);
    if (message.buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    const int result = box.exec();
    if (message.buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString DialogPrompter::openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString DialogPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter, ExistingFile existing) {
    const QFileDialog::Options options =
        existing == ExistingFile::Replace ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
    return QFileDialog::getSaveFileName(parent, caption, directory, filter, nullptr, options);
}

void DialogPrompter::preview(QWidget* parent, const QString& caption, const report::PageSet& pages) {
    if (m_previewer)
        m_previewer(parent, caption, pages);
}

void DialogPrompter::beep() {
    QApplication::beep();
}

QDateTime DialogPrompter::now() {
    return QDateTime::currentDateTime();
}

void DialogPrompter::exitProcess(int code) {
    m_exitCode = code;
    // Leaves every running event loop, the modal ones included; no window is asked to close.
    QCoreApplication::exit(code);
}

} // namespace ui
