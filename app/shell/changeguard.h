#pragma once

#include <QString>

namespace shell {

// A window that can be in the middle of a change (a record window adding or editing a record). Before
// the process ends by the exit tools or the main window's close box, each open window implementing this
// is asked to cancel its change, so that nothing half-typed is left behind in the database (a document
// taken out of the stock totals, say); and whatever copies, replaces or tidies the database waits until no
// window is changing.
class ChangeGuard {
public:
    virtual ~ChangeGuard() = default;
    virtual bool isChanging() const = 0;
    // Returns false when the change could not be dropped (it has said why); the exit tools then ask once
    // whether to end all the same.
    virtual bool abandonChange() = 0;
};

// The one question after a cancel that failed (the file turned read-only, a full disk): whether to
// leave all the same, leaving being "退出系统" or "关闭本窗口". Nothing is lost by it: a document
// entry left open is finished at the next start as 取消 would have finished it, and whatever else was
// being typed was never stored.
inline QString unfinishedChangeQuestion(const QString& leaving) {
    return QStringLiteral(
               "正在录入的内容没有能够取消。是否仍然%1？\n没有完成的录入会在下次启动系统时按“取消”处理。")
        .arg(leaving);
}

} // namespace shell
