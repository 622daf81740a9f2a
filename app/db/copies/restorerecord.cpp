#include "app/db/copies/restorerecord.h"

#include "app/db/copies/keptcopy.h"
#include "app/db/file/database.h"
#include "app/db/file/databaselock.h"
#include "app/db/file/fileidentity.h"
#include "app/db/file/newfile.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/statements/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// Whether a file of that name is there, a link that leads nowhere included, or may be.
bool nameTaken(const QString& name) {
    return statusAt(name, Links::Keep) || errno != ENOENT;
}

// The names a restore gives its own files beside the database: the database's name, this mark and six
// letters or digits of the restore's own (its stem).
QString privateCopyPrefix() {
    return Database::fileName() + QStringLiteral(".恢复中.");
}

// The first line of a restore's record, which also tells a clerk who opens the file what it is.
const QByteArray recordHeading =
    QByteArrayLiteral("本程序恢复数据库时使用以下临时文件；恢复中断时，程序下次启动时删除它们：\n");

QString recordSuffix() {
    return QStringLiteral(".记录");
}

// What ends the name of the draft of a kept copy, after the restore's own copy's.
QString draftSuffix() {
    return QStringLiteral(".恢复前");
}

// Whether name names a file of a folder by itself, as a restore writes it into its record: no folder in
// it, neither the folder nor its parent, no control or format character (a line break, a NUL, a C1 control, a
// mark that turns the text's direction round).
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." &&
           std::none_of(name.cbegin(), name.cend(), [](QChar c) {
               return c == u'/' || c.category() == QChar::Other_Control ||
                      c.category() == QChar::Other_Format;
           });
}

// What a restore's record says is the restore's own, read as a restore writes it.
struct RecordedFiles {
    QStringList copies; // its own copy and draft, named by the record's stem
    QStringList kept;   // names an empty file of the restore's took first
    QStringList linked; // names the kept copy took as a second link of the draft
    int ignored = 0;    // lines a restore does not write
};

// Reads the record of that name in folder. Only a regular file of one name is read as a record, and only
// when it is empty (a restore killed before it wrote its heading) or begins with the heading: anything else
// of that name is none (a clerk's, a link, a file of two names, one too large to be a restore's). A line is
// taken only as the restore writes it: its own copy and draft, named by the record's stem, and kept copies'
// names of their form (isKeptCopyName), each a plain name of the folder; any other line is ignored.
std::optional<RecordedFiles> readRecord(const QString& folder, const QString& recordName) {
    const std::optional<struct stat> status = statusAt(folder + u'/' + recordName, Links::Keep);
    if (!status || !S_ISREG(status->st_mode) || status->st_nlink != 1 || status->st_size > (1 << 16))
        return std::nullopt;
    QFile recordFile(folder + u'/' + recordName);
    if (!recordFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = recordFile.readAll();
    if (!text.isEmpty() && !text.startsWith(recordHeading))
        return std::nullopt;
    const QString ownCopy = recordName.chopped(recordSuffix().size());
    const QStringList ownCopies{ownCopy, ownCopy + draftSuffix()};
    RecordedFiles files;
    const QList<QByteArray> lines = text.mid(recordHeading.size()).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line.isEmpty() && i == lines.size() - 1) // after the last line's end
            continue;
        const qsizetype tab = line.indexOf('\t');
        const QByteArray kind = line.left(tab);
        const QByteArray bytes = line.mid(tab + 1);
        const QString name = QString::fromUtf8(bytes);
        const bool plain = tab > 0 && QByteArrayView(bytes).isValidUtf8() && isPlainName(name);
        const bool keptForm = plain && isKeptCopyName(name);
        if (plain && kind == "copy" && ownCopies.contains(name))
            files.copies << name;
        else if (keptForm && kind == "kept")
            files.kept << name;
        else if (keptForm && kind == "linked")
            files.linked << name;
        else if (keptForm && kind == "taken")
            files.kept.removeAll(name);
        else
            ++files.ignored;
    }
    return files;
}

// Removes, of the files in folder, what a record lists as the restore's own (its copy and draft with what
// SQLite kept beside them, each while a regular file of one name; a kept copy's name while the empty file
// that took it holds it); false when one of them could not be removed. Paths are joined as text, never read
// by Qt, which takes a name beginning with ':' for one of its resources.
bool removeRecordedFiles(const QString& folder, const RecordedFiles& files) {
    // A regular file of that name, as it lies.
    const auto fileAt = [&folder](const QString& name) {
        std::optional<struct stat> status = statusAt(folder + u'/' + name, Links::Keep);
        return status && S_ISREG(status->st_mode) ? status : std::nullopt;
    };
    bool removedAll = true;
    const auto remove = [&](const QString& name) {
        if (::unlink(QFile::encodeName(folder + u'/' + name).constData()) != 0 && errno != ENOENT)
            removedAll = false;
    };
    // A kept copy may share its file with the draft it was linked from, when the restore was killed before
    // the draft gave its name up: the draft's name goes, the kept copy stays.
    QList<ino_t> keptFiles;
    for (const QString& name : files.kept + files.linked)
        if (const auto status = fileAt(name); status && status->st_size > 0)
            keptFiles << status->st_ino;
    for (const QString& copy : files.copies)
        for (const char* suffix : sqliteSuffixes) {
            const QString name = copy + QLatin1String(suffix);
            if (const auto status = fileAt(name);
                status && (status->st_nlink == 1 || (*suffix == '\0' && keptFiles.contains(status->st_ino))))
                remove(name);
        }
    // A kept copy's name still held by the empty file that took it; the copy, once renamed over it, stays.
    for (const QString& name : files.kept)
        if (const auto status = fileAt(name); status && status->st_nlink == 1 && status->st_size == 0)
            remove(name);
    return removedAll;
}

// Removes what the record of that name in folder lists as the restore's own, and then the record. A record
// that is none, or that holds a line a restore does not write, is said on the error output and kept, and
// nothing is removed by what it does not say as a restore does; so is a record whose files could not all go.
void removeRecorded(const QString& folder, const QString& recordName) {
    const QString recordPath = folder + u'/' + recordName;
    const std::optional<RecordedFiles> files = readRecord(folder, recordName);
    if (!files) {
        if (nameTaken(recordPath)) // not gone meanwhile
            qWarning().noquote() << tr("恢复数据库的记录文件 %1 不是本程序恢复数据库时写下的，或者无法读取，"
                                       "本程序没有按它删除任何文件，并保留了这个记录文件，"
                                       "请管理员查看后把它删除。")
                                        .arg(QDir::toNativeSeparators(recordPath));
        return;
    }
    const bool removedAll = removeRecordedFiles(folder, *files);
    if (files->ignored > 0)
        qWarning().noquote() << tr("恢复数据库的记录文件 %1 中有 %2 行不是本程序恢复数据库时写下的，本程序"
                                   "没有按这些行删除任何文件，并保留了这个记录文件，请管理员查看后把它删除。")
                                    .arg(QDir::toNativeSeparators(recordPath))
                                    .arg(files->ignored);
    if (removedAll && files->ignored == 0)
        ::unlink(QFile::encodeName(recordPath).constData());
}

} // namespace

RestoreRecord::RestoreRecord(const QString& folder) : m_folder(folder), m_file(-1) {
    for (;;) {
        m_stem = randomStem();
        Descriptor file(::open(QFile::encodeName(path()).constData(),
                               O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!file.isOpen() && errno == EEXIST)
            continue;
        if (!file.isOpen())
            throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
        m_file = std::move(file);
        // A stem any of whose names a clerk's file holds is given up: the restore, and a start after a
        // kill, remove the files of those names.
        const auto free = [](const QString& file) {
            return std::none_of(sqliteSuffixes.cbegin(), sqliteSuffixes.cend(),
                                [&](const char* suffix) { return nameTaken(file + QLatin1String(suffix)); });
        };
        if (free(copy()) && free(draft()))
            break;
        ::unlink(QFile::encodeName(path()).constData());
    }
    try {
        append(recordHeading + line("copy", copy()) + line("copy", draft()));
    } catch (...) {
        ::unlink(QFile::encodeName(path()).constData());
        throw;
    }
    // The record's own name onto the disk too, before any file it names.
    const Descriptor directory(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.isOpen())
        ::fsync(directory.get());
}

RestoreRecord::~RestoreRecord() {
    ::unlink(QFile::encodeName(path()).constData());
}

QString RestoreRecord::copy() const {
    return QDir(m_folder).filePath(privateCopyPrefix() + m_stem);
}

QString RestoreRecord::draft() const {
    return copy() + draftSuffix();
}

QString RestoreRecord::path() const {
    return copy() + recordSuffix();
}

QByteArray RestoreRecord::line(const char* kind, const QString& name) {
    return QByteArray(kind) + '\t' + QFileInfo(name).fileName().toUtf8() + '\n';
}

void RestoreRecord::append(const QByteArray& lines) {
    writeAll(m_file.get(), lines.constData(), lines.size(), m_folder);
    syncToDisk(m_file.get(), m_folder);
}

bool isPrivateName(const QString& path) {
    return QFileInfo(path).fileName().startsWith(privateCopyPrefix());
}

void removeRestoreLeftovers(const QString& database) {
    // A restore runs only in a program that holds the database's lock, and records its files beside the
    // name it opened the database by; whatever its outcome it removes them and its record, unless it is
    // killed. A program that holds the lock alone is the only program of the system on the database under
    // any name, and its own restores run on its one thread, never while this runs: no restore is under way,
    // and a record found was left by one that was killed. Programs that can only read share the lock, and
    // one of them may be restoring: such a program removes nothing.
    if (!DatabaseLock::heldAloneOn(database))
        return;
    static const QRegularExpression recordName(QStringLiteral("^%1[A-Za-z0-9]{6}%2$")
                                                   .arg(QRegularExpression::escape(privateCopyPrefix()),
                                                        QRegularExpression::escape(recordSuffix())));
    const QFileInfo databaseName(database);
    for (const QString& name : databaseName.absoluteDir().entryList(
             {privateCopyPrefix() + u'*' + recordSuffix()}, QDir::Files | QDir::Hidden))
        if (recordName.match(name).hasMatch())
            removeRecorded(databaseName.absolutePath(), name);
}

} // namespace db
