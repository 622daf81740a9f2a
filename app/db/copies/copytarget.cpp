#include "app/db/copies/copytarget.h"

#include "app/db/copies/backup.h"
#include "app/db/copies/restorerecord.h"
#include "app/db/file/database.h"
#include "app/db/file/newfile.h"
#include "app/db/file/sqlitenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>

namespace db {
namespace {

// A device, a pipe or a folder of that name would be replaced by a file, or the rename fail half-way; links
// that lead round in a loop lead to no file at all.
RefusedCopyTarget noRegularFile(const QString& given) {
    return RefusedCopyTarget(
        tr("%1 不是普通文件，不能作为数据库的副本，请另选文件名。").arg(QDir::toNativeSeparators(given)));
}

} // namespace

CopyTarget::CopyTarget(const QString& given) : m_given(given) {
    if (given.contains(QChar(0)))
        throw RefusedCopyTarget(tr("所选文件名含有空字符（NUL），文件名中不能有这个字符，请另选文件名。"));
    int unresolved = 0;
    m_file = sqlitePath(given, &unresolved);
    if (m_file.isEmpty() && unresolved == ELOOP)
        throw noRegularFile(given);
    if (m_file.isEmpty())
        throw DbError(
            fileWriteFailure(given, unresolved)); // a file where a folder should be, too long a name
    // The copy's own name takes its temporary name's suffix, and later its journal's, on a disk that takes
    // no name longer than NAME_MAX bytes.
    m_name = QFileInfo(m_file).fileName();
    const qsizetype suffix = qMax<qsizetype>(1 + randomStemLength, qstrlen(sqliteLogs.front()));
    if (QFile::encodeName(m_name).size() + suffix > NAME_MAX)
        throw DbError(fileWriteFailure(given, ENAMETOOLONG));
    // The start after a killed restore removes files of those names: a copy there would go with them.
    if (isPrivateName(given) || isPrivateName(m_file))
        throw RefusedCopyTarget(
            tr("%1 是本程序恢复数据库时使用的临时文件名，不能用来保存副本，请另选文件名。")
                .arg(QDir::toNativeSeparators(given)));
    m_folder = openFolder(folderPath());
    if (!m_folder.isOpen())
        throw DbError(fileWriteFailure(folderPath(), errno));
}

QString CopyTarget::folderPath() const {
    return QFileInfo(m_file).path();
}

OpenedFile CopyTarget::open() const {
    OpenedFile opened = openRegularFile(m_name, Links::Keep, m_folder.get());
    if (opened.error == EISDIR || opened.error == ENODEV)
        throw noRegularFile(m_given);
    return opened;
}

QList<SqliteLog> CopyTarget::logsBeside() const {
    return sqliteLogsBeside(m_name, m_folder.get());
}

void CopyTarget::refuseProtected(const std::optional<FileIdentity>& found) const {
    if (isDatabaseFile(found))
        throw RefusedCopyTarget(tr("不能备份到正在使用的数据库文件本身，请另选文件名。"));
    if (found && found == identityAt(QCoreApplication::applicationFilePath(), Links::Follow))
        throw RefusedCopyTarget(tr("不能备份到本程序自身的文件，否则程序将无法再启动，请另选文件名。"));
}

bool CopyTarget::isDatabaseFile(const std::optional<FileIdentity>& found) const {
    if (!Database::isOpen())
        return false;
    if (found == Database::identity())
        return true;
    // A folder is told by its identity, not by its path: a folder mounted a second time elsewhere has a path
    // of its own that no link leads through. The name is compared without regard to case, as a disk that
    // folds case finds the file by either.
    const std::optional<FileIdentity> folder = identityAt(QStringLiteral("."), Links::Follow, m_folder.get());
    const DatabaseNames database = Database::names();
    for (const QString& databaseName : {database.name, database.file}) {
        const QFileInfo names(databaseName);
        const bool sameFolder = folder && folder == identityAt(names.path(), Links::Follow);
        for (const char* suffix : sqliteSuffixes) {
            const QString companion = databaseName + QLatin1String(suffix);
            if ((sameFolder &&
                 m_name.compare(names.fileName() + QLatin1String(suffix), Qt::CaseInsensitive) == 0) ||
                (found && found == identityAt(companion, Links::Follow)))
                return true;
        }
    }
    return false;
}

} // namespace db
