/*
 * Builds the operator's texts for two DbError kinds: FileReplaced picks one of two texts by when
 * the replacement was found, and FileKeptChanging has a single fixed text.
 */
#include "app/db/file/fileerrors.h"

namespace db {

FileReplaced::FileReplaced(When when)
    : DbError(
          when == When::BeforeReading
              ? tr("数据库文件在本程序打开它的过程中被另一个文件替换，本程序没有使用它。请重新启动本程序。")
              : tr("数据库文件在本程序打开它的过程中被另一个文件替换，本程序没有继续使用它。如果那个文件"
                   "是连同它的日志文件一起放过来的，这个日志已经在打开时被写进本程序原来打开的文件并被删除："
                   "现在这个名称下的文件可能因此不完整，原来的文件（如果别处还有它）也可能已损坏。请管理员先"
                   "检查数据库文件，必要时用最近的备份恢复，然后再启动本程序。")) {}

FileKeptChanging::FileKeptChanging()
    : DbError(
          tr("文件在复制期间一直在被另一个程序改写，无法取得它完整一致的内容。请等那个程序写完后再试。")) {}

} // namespace db
