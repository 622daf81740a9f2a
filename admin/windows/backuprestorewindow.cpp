#include "admin/windows/backuprestorewindow.h"

#include "admin/backuprestore.h"
#include "admin/windows/changingrefusal.h"
#include "app/appcontext.h"
#include "app/companyvalues.h"
#include "app/db/copies/backup.h"
#include "app/db/file/fileerrors.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/vbtext.h"
#include "app/shell/windowregistry.h"
#include "app/ui/failures.h"
#include "app/ui/prompter.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace admin {
namespace {

QString fileFilter() {
    return QStringLiteral("文件名(*.mdb)");
}

// A dialog hands back a whole path: the operator chose nothing when it was cancelled or when the name
// typed into it is only blanks.
bool noNameChosen(const QString& path) {
    return db::vbTrim(QFileInfo(path).fileName()).isEmpty();
}

// Runs an action of the window: a choice of the operator's that it refuses (Refusal) is said in the stop
// box, any other failure in the failure box. Returns whether the action completed.
template <typename Refusal, typename Action> bool carriedOut(QWidget* window, const Action& action) {
    try {
        action();
        return true;
    } catch (const Refusal& refusal) {
        ui::stop(window, refusal.description());
    } catch (const db::DbError& error) {
        ui::failure(window, error.description());
    }
    return false;
}

} // namespace

BackupRestoreWindow::BackupRestoreWindow(shell::WindowRegistry& registry,
                                         shell::FinishOpenEntries finishOpenEntries, QWidget* parent)
    : QWidget(parent), m_registry(registry), m_finishOpenEntries(std::move(finishOpenEntries)) {
    setObjectName(QStringLiteral("sYS_ReS_BaK"));
    setWindowTitle(QStringLiteral("数据库备份与恢复"));

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->addTab(makeTab("cmdback", QStringLiteral("备份"), 0), QStringLiteral("数据库备份"));
    tabs->addTab(makeTab("cmdrestore", QStringLiteral("恢复"), 1), QStringLiteral("数据库恢复"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(420, 200);
}

QWidget* BackupRestoreWindow::makeTab(const char* buttonName, const QString& caption, int closeIndex) {
    auto* tab = new QWidget(this);
    auto* action = new QPushButton(caption, tab);
    action->setObjectName(QLatin1String(buttonName));
    auto* close = new QPushButton(QStringLiteral("退出"), tab);
    close->setObjectName(QStringLiteral("cmdclose_%1").arg(closeIndex));
    connect(action, &QPushButton::clicked, this,
            closeIndex == 0 ? &BackupRestoreWindow::backup : &BackupRestoreWindow::restore);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* row = new QHBoxLayout(tab);
    row->addStretch();
    row->addWidget(action);
    row->addWidget(close);
    row->addStretch();
    return tab;
}

void BackupRestoreWindow::backup() {
    // A document being edited is out of the stock totals until it is confirmed or cancelled: a copy
    // taken now would keep it that way for good.
    if (refusedWhileChanging(this, m_registry, QStringLiteral("再备份数据库")))
        return;
    // A backup replaces a file of the chosen name without asking, as it always has: an earlier copy takes
    // it in place, any other file is replaced whole; the names a copy may not take (the database and its
    // journal, another running program's database, the program, the restore's own files) are refused.
    const QString target = ui::prompter().saveFileName(this, QStringLiteral("保存文件"), {}, fileFilter(),
                                                       ui::ExistingFile::Replace);
    if (noNameChosen(target))
        return;
    if (carriedOut<db::RefusedCopyTarget>(this, [&] { backUpTo(target); }))
        ui::information(this, QStringLiteral("数据库备份完毕！"));
}

void BackupRestoreWindow::restore() {
    if (refusedWhileChanging(this, m_registry, QStringLiteral("再恢复数据库")))
        return;
    const QString source = ui::prompter().openFileName(this, QStringLiteral("打开文件"), {}, fileFilter());
    if (noNameChosen(source))
        return;
    if (!carriedOut<db::NotStockroomFile>(this, [&] { restoreFrom(source, ui::prompter().now()); }))
        return;
    // What the other windows show, and the rows their controls point at, belong to the old file.
    m_registry.closeAllExcept(this);
    ui::guarded(this, [] { app::rereadCompanyValues(app::context()); });
    // The file was accepted as the next start would finish its open entries: an edited document it holds
    // out of the stock totals goes back in now, not at the next start.
    db::FinishedEntries finished;
    if (m_finishOpenEntries)
        ui::guarded(this, [&] { finished = m_finishOpenEntries(db::Finishing::AfterRestore); });
    ui::information(this, QStringLiteral("数据库恢复完毕！"));
    shell::tellFinishedEntries(this, finished);
}

} // namespace admin
