#include "app/ui/dialogprompter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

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

// The width a message's text is laid out in, as a message box wraps it.
constexpr int kTextWidth = 480;

// The space a message may take on the screen of parent.
QRect screenSpace(QWidget* parent) {
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// The height of a message's text, wrapped as a message box wraps it.
int textHeight(const QString& text, const QRect& space) {
    const QFontMetrics metrics(QApplication::font("QMessageBoxLabel"));
    return metrics.boundingRect(QRect(0, 0, kTextWidth, space.height()), Qt::TextWordWrap, text).height();
}

// Whether a message's text would take more than half the screen: a message box grows with its text, past
// the screen's edge and its buttons with it.
bool tooTallForABox(QWidget* parent, const QString& text) {
    const QRect space = screenSpace(parent);
    return textHeight(text, space) >= space.height() / 2;
}

// A message too tall for a message box: its text scrolls in a box of half the screen's height, its first
// line (the heading of a list) above it when short, and the buttons stay on the screen below.
Answer askScrolling(QWidget* parent, const Message& message) {
    const QRect space = screenSpace(parent);
    qsizetype lineEnd = message.text.indexOf(u'\n');
    if (lineEnd >= 0 && textHeight(message.text.left(lineEnd), space) > space.height() / 8)
        lineEnd = -1;
    QDialog dialog(parent);
    dialog.setWindowTitle(message.title);
    auto* layout = new QGridLayout(&dialog);
    const int column = message.icon == Icon::None ? 0 : 1;
    if (column == 1) {
        auto* icon = new QLabel(&dialog);
        icon->setPixmap(QMessageBox(boxIcon(message.icon), QString(), QString()).iconPixmap());
        layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    }
    if (lineEnd >= 0) {
        auto* heading = new QLabel(message.text.left(lineEnd), &dialog);
        heading->setWordWrap(true);
        heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(heading, 0, column);
    }
    auto* text = new QPlainTextEdit(message.text.mid(lineEnd + 1), &dialog);
    text->setReadOnly(true);
    text->setMinimumWidth(qMin(space.width() * 3 / 4, kTextWidth * 4 / 3)); // an entry a line
    text->setFixedHeight(space.height() / 2);
    layout->addWidget(text, 1, column);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* first = message.buttons == Buttons::YesNo
                             ? buttons->addButton(QStringLiteral("是(&Y)"), QDialogButtonBox::YesRole)
                             : buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    if (message.buttons == Buttons::YesNo)
        buttons->addButton(QStringLiteral("否(&N)"), QDialogButtonBox::NoRole);
    first->setDefault(true);
    first->setFocus(); // Enter answers as in a message box
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton* button) {
        dialog.done(buttons->buttonRole(button) == QDialogButtonBox::NoRole ? QDialog::Rejected
                                                                            : QDialog::Accepted);
    });
    layout->addWidget(buttons, 2, 0, 1, column + 1);
    const int result = dialog.exec();
    if (message.buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QDialog::Accepted ? Answer::Yes : Answer::No;
}

} // namespace

DialogPrompter::DialogPrompter(Previewer previewer) : m_previewer(std::move(previewer)) {}

Answer DialogPrompter::ask(QWidget* parent, const Message& message) {
    if (tooTallForABox(parent, message.text))
        return askScrolling(parent, message);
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

void DialogPrompter::endProcessHere(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace ui
