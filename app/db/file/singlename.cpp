/*
 * Refuses a database file whose link count shows more than one name, and words that refusal for
 * the operator.
 */
#include "app/db/file/singlename.h"

#include "app/db/statements/dberror.h"

#include <QCoreApplication>
#include <sys/stat.h>

namespace db {
void checkSingleName(int file) {
    struct stat status {};
    // A failing fstat is not refused here; only a count above one raises.
    if (::fstat(file, &status) == 0 && status.st_nlink > 1)
        throw DbError(secondNamesReason(status.st_nlink));
}

QString secondNamesReason(qulonglong names) {
    return tr("该文件另有硬链接（共 %1 个名称）。程序崩溃时留在一个名称旁的日志，从另一个名称打开时"
              "找不到，数据会因此损坏，所以不能这样使用。请只保留一个名称，需要从别处打开时改用符号链接。")
        .arg(names);
}

} // namespace db
