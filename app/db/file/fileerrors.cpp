#include "app/db/file/fileerrors.h"

namespace db {

FileReplaced::FileReplaced()
    : DbError(tr("数据库文件在本程序打开它的过程中被另一个文件替换，本程序没有使用它。请重新启动本程序。")) {}

FileKeptChanging::FileKeptChanging()
    : DbError(
          tr("文件在复制期间一直在被另一个程序改写，无法取得它完整一致的内容。请等那个程序写完后再试。")) {}

} // namespace db
