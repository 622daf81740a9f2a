/*
 * Runs the database tidy from a window with a progress label and bar. A filter on the "优化" button
 * catches the mouse press, which comes before the click. It saves the label text and shows a
 * waiting text at once. run() then checks whether the tidy may start, runs it while repainting on
 * each progress callback, and finally shows either the completion text or the text saved before
 * the press.
 */
#include "admin/windows/tidywindow.h"

#include "admin/tidy.h"
#include "admin/windows/changingrefusal.h"
#include "app/ui/failures.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

TidyWindow::TidyWindow(shell::WindowRegistry& registry, QWidget* parent)
    : QWidget(parent), m_registry(registry) {
    setObjectName(QStringLiteral("Sys_XTYh"));
    setWindowTitle(QStringLiteral("系统数据库优化处理"));

    auto* caption = new QLabel(QStringLiteral("优化进程提示:"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    m_progressText = new QLabel(QStringLiteral("注：定期优化数据可以，改正录入错误，增强系统稳定性。"), this);
    m_progressText->setObjectName(QStringLiteral("L1"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    caption->setBuddy(m_bar);

    auto* run = new QPushButton(QStringLiteral("优化"), this);
    run->setObjectName(QStringLiteral("Command1"));
    // Installing the filter lets the press be seen before clicked fires, so the waiting text is up
    // before run starts.
    run->installEventFilter(this);
    m_run = run;
    auto* close = new QPushButton(QStringLiteral("退出"), this);
    close->setObjectName(QStringLiteral("Command2"));
    connect(run, &QPushButton::clicked, this, &TidyWindow::run);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progressText);
    layout->addWidget(caption);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    resize(480, 180);
}

bool TidyWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_run && event->type() == QEvent::MouseButtonPress) {
        // The text is saved so that run can restore it when it is refused or fails.
        m_shownBefore = m_progressText->text();
        m_progressText->setText(QStringLiteral("请稍侯.........."));
    }
    return QWidget::eventFilter(watched, event);
}

void TidyWindow::run() {
    // The saved text is empty when run is reached without a mouse press, for example by keyboard
    // or a direct call to the public run. Clearing it afterwards keeps a later run from restoring
    // stale text.
    const QString before = m_shownBefore.isEmpty() ? m_progressText->text() : m_shownBefore;
    m_shownBefore.clear();
    // When refused, only the label returns to its earlier text; the bar and label are left
    // untouched.
    if (refusedWhileChanging(this, m_registry, QStringLiteral("再进行数据整理"))) {
        m_progressText->setText(before);
        return;
    }
    repaint();
    // Progress values passed to the callback are measured against tidyBarFull, not the 0 to 100
    // range set in the constructor.
    m_bar->setRange(0, tidyBarFull);
    m_progressText->setText(QStringLiteral("正在整理数据..........  "));
    m_progressText->repaint();
    // The run holds the thread: label and bar are painted now, not when the loop next runs.
    const bool done = ui::guarded(this, [&] {
        tidyDatabase([&](int bar) {
            m_bar->setValue(bar);
            m_progressText->repaint();
            m_bar->repaint();
        });
    });
    // The bar goes back to empty whether or not the tidy finished; only the label differs between
    // the two outcomes.
    m_bar->setValue(0);
    m_progressText->setText(done ? QStringLiteral("系统优化处理完毕！欢迎使用。") : before);
}

} // namespace admin
