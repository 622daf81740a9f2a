#include "app/db/databasefile.h"

#include "app/db/database.h"
#include "app/db/databaselock.h"
#include "app/db/dberror.h"
#include "app/db/sql.h"
#include "app/db/tablenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace db {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("db", text);
}

// One file under two names (a link, a mount, another spelling of the path).
bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// A look into a file that may be anything, or into the supplied schema held in memory; closed when it
// goes out of scope.
class SqliteFile {
public:
    SqliteFile(const QByteArray& name, int flags) : m_name(QFile::decodeName(name)) {
        if (sqlite3_open_v2(name.constData(), &m_handle, flags, nullptr) != SQLITE_OK) {
            try {
                unread();
            } catch (...) {
                sqlite3_close(m_handle);
                throw;
            }
        }
    }
    ~SqliteFile() { sqlite3_close(m_handle); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* handle() const { return m_handle; }

    // The rows of sql (db::query), and the first column's texts of them (db::columnValues); a file that is
    // no database fails here.
    RecordSet rows(const QString& sql, const QVariantList& params = {}) const {
        return read([&] { return query(m_handle, sql, params); });
    }
    QStringList column(const QString& sql, const QVariantList& params = {}) const {
        return read([&] { return columnValues(m_handle, sql, params); });
    }

    [[noreturn]] static void refuse() { throw notStockroom(); }

private:
    template <typename Reading> std::invoke_result_t<Reading> read(const Reading& reading) const {
        try {
            return reading();
        } catch (const DbError&) {
            unread();
        }
    }

    static NotStockroomFile notStockroom() {
        return NotStockroomFile(tr("所选文件不是本系统的数据库，不能恢复。"));
    }

    // What SQLite could not read of the file: its hot journal not rolled back, its log not taken in, a
    // page it cannot read. The file is refused with the database's own words. Rolling back the journal
    // and taking in the log write the file, here a private copy: a full disk there is no fault of the
    // chosen file, and is said as the full disk of the copy's folder. SQLite gives no error number with
    // a full disk; one met sizing the log's index comes as an input/output error with the system's.
    [[noreturn]] void unread() const {
        const int code = sqlite3_errcode(m_handle);
        const int systemError = sqlite3_system_errno(m_handle);
        if (code == SQLITE_FULL || (code == SQLITE_IOERR && (systemError == ENOSPC || systemError == EDQUOT)))
            throw DbError(fileWriteFailure(QFileInfo(m_name).absolutePath(),
                                           code == SQLITE_FULL ? ENOSPC : systemError,
                                           WritePlace::DatabaseFolder));
        const QString words = QString::fromUtf8(sqlite3_errmsg(m_handle));
        if (code == SQLITE_NOTADB)
            throw notStockroom();
        if (code == SQLITE_CORRUPT)
            throw NotStockroomFile(tr("所选数据库文件已损坏，不能恢复。（%1）").arg(words));
        throw NotStockroomFile(tr("所选数据库文件无法完整读出，不能恢复。（%1）").arg(words));
    }

    QString m_name;
    sqlite3* m_handle = nullptr;
};

// The supplied schema, as the build makes every new database from it.
const SqliteFile& suppliedSchema() {
    static const std::unique_ptr<SqliteFile> schema = [] {
        QFile script(QStringLiteral(":/db/schema.sql"));
        if (!script.open(QIODevice::ReadOnly))
            throw DbError(tr("程序缺少数据库结构说明"));
        auto memory = std::make_unique<SqliteFile>(":memory:", SQLITE_OPEN_READWRITE);
        if (sqlite3_exec(memory->handle(), script.readAll().constData(), nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(memory->handle())));
        return memory;
    }();
    return *schema;
}

// A definition as SQLite keeps it, told apart from another only by what it means: case, blanks and
// comments aside. Quoted text (a default, a check's values) is compared as it stands, so that 'False'
// and 'false' stay two defaults; a quoted name ("…", `…`, […]) is one name whatever its case. A comment
// mark inside either is no comment.
QString normalized(const QString& sql) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression aroundPunctuation(QStringLiteral("\\s*([(),])\\s*"));
    const auto tidy = [](QString words) {
        return words.replace(blanks, QStringLiteral(" "))
            .replace(aroundPunctuation, QStringLiteral("\\1"))
            .toLower();
    };
    // Where the quoted token that begins at `at` ends: past its closing mark, a doubled mark inside it
    // being the mark itself.
    const auto quotedEnd = [&sql](qsizetype at) {
        const QChar close = sql.at(at) == u'[' ? u']' : sql.at(at);
        qsizetype end = at + 1;
        while (end < sql.size() &&
               (sql.at(end) != close || (close != u']' && sql.mid(end, 2) == QString(2, close))))
            end += sql.at(end) == close ? 2 : 1;
        return qMin(end + 1, sql.size());
    };
    QString result;
    QString words; // what lies outside quotes since the last quoted token
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const qsizetype end = quotedEnd(i);
            const QString token = sql.mid(i, end - i);
            result += tidy(std::exchange(words, QString())) + (c == u'\'' ? token : token.toLower());
            i = end;
        } else if (sql.mid(i, 2) == QStringLiteral("--")) {
            const qsizetype end = sql.indexOf(u'\n', i);
            words += u' ';
            i = end < 0 ? sql.size() : end;
        } else if (sql.mid(i, 2) == QStringLiteral("/*")) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            words += u' ';
            i = end < 0 ? sql.size() : end + 2;
        } else {
            words += c;
            ++i;
        }
    }
    return (result + tidy(words)).trimmed();
}

// The objects of a database by kind and lower-case name, with their normalized definitions. SQLite's
// own statistics and counters (sqlite_stat1, sqlite_sequence) change nothing the program does.
QHash<QString, QHash<QString, QString>> objects(const SqliteFile& file) {
    QHash<QString, QHash<QString, QString>> byKind;
    const RecordSet rows = file.rows(
        QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE NOT (type = 'table' "
                       "AND (name = 'sqlite_sequence' OR name LIKE 'sqlite\\_stat%' ESCAPE '\\'))"));
    for (int i = 0; i < rows.recordCount(); ++i) {
        const QVariantList& row = rows.row(i);
        byKind[row.at(0).toString()].insert(row.at(1).toString().toLower(), normalized(row.at(2).toString()));
    }
    return byKind;
}

void checkStructure(const SqliteFile& file) {
    const auto schema = objects(suppliedSchema());
    const auto present = objects(file);
    const QHash<QString, QString> tables = present.value(QStringLiteral("table"));
    QStringList missing;
    for (const QString& table : tables::all())
        if (!tables.contains(table.toLower()))
            missing << table;
    if (missing.size() == tables::all().size())
        SqliteFile::refuse();
    if (!missing.isEmpty())
        throw NotStockroomFile(
            tr("所选文件缺少本系统的数据表（%1），不能恢复。").arg(missing.join(QStringLiteral("、"))));
    // A trigger of its own would run inside every posting; a table defined otherwise (other columns, a
    // constraint) would make every later confirm fail. The kinds are judged in this order, the names in
    // theirs, so that one file always gets one reason.
    const QList<std::pair<QString, const char*>> kinds{
        {QStringLiteral("trigger"), "所选数据库含有本系统没有的触发器（%1），不能恢复。"},
        {QStringLiteral("view"), "所选数据库含有本系统没有的视图（%1），不能恢复。"},
        {QStringLiteral("table"), "所选数据库含有本系统没有的数据表（%1），不能恢复。"},
        {QStringLiteral("index"), "所选数据库含有本系统没有的索引（%1），不能恢复。"}};
    for (const auto& [kind, unknown] : kinds) {
        const QHash<QString, QString> known = schema.value(kind);
        const QHash<QString, QString> own = present.value(kind);
        QStringList names = own.keys();
        names.sort();
        for (const QString& name : names) {
            const auto definition = known.constFind(name);
            if (definition == known.cend())
                throw NotStockroomFile(tr(unknown).arg(name));
            if (*definition != own.value(name))
                throw NotStockroomFile((kind == u"table"
                                            ? tr("所选数据库中数据表 %1 的列或约束与本系统的不同，不能恢复。")
                                            : tr("所选数据库中索引 %1 与本系统的不同，不能恢复。"))
                                           .arg(name));
        }
    }
}

// The program binds texts, numbers and Null, never bytes: a blob in a text column (an operator's name,
// a document number, a stock key, a code) equals no text the program looks for with `= ?`, so the
// operator could never log in, the lines never be listed, posted or deleted with their document. Nor does
// it bind a NUL (db::withoutNul): SQLite's case-blind comparison stops at one, so two stock keys that
// differ past it would post into one total. Each table of the system is read once.
void checkTextColumns(const SqliteFile& file) {
    for (const QString& table :
         file.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"))) {
        QStringList columns;
        QStringList tests; // for each column: a blob, then a text holding a NUL
        const RecordSet declared =
            file.rows(QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(?)"), {table});
        for (int i = 0; i < declared.recordCount(); ++i) {
            const QString column = declared.row(i).at(0).toString();
            if (declared.row(i).at(1).toString() != u"TEXT")
                continue;
            columns << column;
            tests << QStringLiteral("typeof(\"%1\") = 'blob'").arg(column)
                  << QStringLiteral("instr(\"%1\", char(0)) > 0").arg(column);
        }
        if (columns.isEmpty())
            continue;
        const RecordSet found = file.rows(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 LIMIT 1")
                                              .arg(tests.join(u", "), table, tests.join(u" OR ")));
        if (found.isEmpty())
            continue;
        const int test = int(found.row(0).indexOf(QVariant(qlonglong(1))));
        const QString column = columns.at(test / 2);
        throw NotStockroomFile(
            (test % 2 == 0
                 ? tr("所选数据库中数据表 %1 的 %2 "
                      "列存有非文字的数据，本系统按文字查找时永远找不到它，不能恢复。")
                 : tr("所选数据库中数据表 %1 的 %2 列存有含空字符（NUL）的文字，本系统会把只在空字符后不同的"
                      "文字当成同一个，不能恢复。"))
                .arg(table, column));
    }
}

void checkOpenFile(const SqliteFile& file, const FileCheck& check) {
    const QStringList integrity = file.column(QStringLiteral("PRAGMA integrity_check"));
    if (integrity != QStringList{QStringLiteral("ok")})
        throw NotStockroomFile(tr("所选数据库文件已损坏，不能恢复。"));
    checkStructure(file);
    checkTextColumns(file);
    if (check)
        check(file.handle());
}

// The files SQLite may keep beside a database while it works on it.
void removeCompanions(const QString& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// A private copy and what SQLite kept beside it.
void removeCopy(const QString& copy) {
    QFile::remove(copy);
    removeCompanions(copy);
}

// An open file, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

// Reads from file until buffer is full or the file ends; returns how much it read. The error names path.
qsizetype readInto(QByteArray& buffer, const Descriptor& file, const QString& path) {
    qsizetype filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(file.get(), buffer.data() + filled, size_t(buffer.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw DbError(fileReadFailure(path, errno));
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

// Copies what is left to read of from into to, onto the disk; the errors name source for a read and
// folder for a write.
void copyInto(const Descriptor& from, const QString& source, const Descriptor& to, const QString& folder) {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qsizetype got; (got = readInto(buffer, from, source)) > 0;) {
        for (qsizetype written = 0; written < got;) {
            const ssize_t step = ::write(to.get(), buffer.constData() + written, size_t(got - written));
            if (step < 0 && errno == EINTR)
                continue;
            if (step < 0)
                throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
            written += step;
        }
    }
    if (::fsync(to.get()) != 0)
        throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
}

// The file at path opened to be read; not open when it cannot be opened, errno saying why. A folder, a
// device or a pipe is refused: read, it would fail, never end or wait for a writer.
Descriptor openToRead(const QString& path) {
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file.isOpen() && ::fstat(file.get(), &status) == 0 && !S_ISREG(status.st_mode))
        throw DbError(
            S_ISDIR(status.st_mode)
                ? fileReadFailure(path, EISDIR)
                : tr("无法读取 %1：这不是普通文件，请另选文件。").arg(QDir::toNativeSeparators(path)));
    return file;
}

// The private copy of a chosen file, beside the database: the database's name, this mark and six letters
// or digits that make it the copy's own.
QString privateCopyPrefix() {
    return Database::fileName() + QStringLiteral(".恢复中.");
}

// A new file of a private copy's name in folder, open to be written and readable by this user alone; its
// name is set into name.
Descriptor newPrivateFile(const QString& folder, QString& name) {
    QByteArray encoded =
        QFile::encodeName(QDir(folder).filePath(privateCopyPrefix() + QStringLiteral("XXXXXX")));
    Descriptor file(::mkostemp(encoded.data(), O_CLOEXEC));
    if (!file.isOpen())
        throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
    name = QFile::decodeName(encoded);
    return file;
}

// Copies source to a new file in folder, private to this program, and beside it, under the copy's names,
// what SQLite reads with it: the rollback journal of a transaction that never finished and the log of a
// file in WAL mode (the log's index, -shm, SQLite rebuilds from the log). Returns the copy's name; nothing
// is left when it fails.
QString copyFiles(const QString& source, const QString& folder) {
    const Descriptor input = openToRead(source);
    if (!input.isOpen())
        throw DbError(fileReadFailure(source, errno));
    QString copy;
    const Descriptor output = newPrivateFile(folder, copy);
    try {
        copyInto(input, source, output, folder);
        for (const char* suffix : {"-journal", "-wal"}) {
            const QString companion = source + QLatin1String(suffix);
            const Descriptor from = openToRead(companion);
            if (!from.isOpen() && errno == ENOENT)
                continue;
            if (!from.isOpen())
                throw DbError(fileReadFailure(companion, errno));
            const Descriptor to(::open(QFile::encodeName(copy + QLatin1String(suffix)).constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (!to.isOpen())
                throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
            copyInto(from, companion, to, folder);
        }
    } catch (...) {
        removeCopy(copy);
        throw;
    }
    return copy;
}

// Whether source and its companions still hold what copy and its companions hold: none of them has
// changed since it was copied (a companion that came or went has).
bool stillAsCopied(const QString& source, const QString& copy) {
    QByteArray theirs(1 << 20, Qt::Uninitialized);
    QByteArray ours(theirs.size(), Qt::Uninitialized);
    for (const char* suffix : {"", "-journal", "-wal"}) {
        const QString original = source + QLatin1String(suffix);
        const QString copied = copy + QLatin1String(suffix);
        const Descriptor from = openToRead(original);
        if (!from.isOpen() && errno != ENOENT)
            throw DbError(fileReadFailure(original, errno));
        const Descriptor kept(::open(QFile::encodeName(copied).constData(), O_RDONLY | O_CLOEXEC));
        if (from.isOpen() != kept.isOpen())
            return false;
        if (!from.isOpen())
            continue;
        for (;;) {
            const qsizetype length = readInto(theirs, from, original);
            if (readInto(ours, kept, copied) != length ||
                std::memcmp(theirs.constData(), ours.constData(), size_t(length)) != 0)
                return false;
            if (length < theirs.size())
                break;
        }
    }
    return true;
}

// How often a copy is taken again when the chosen file changed while it was copied.
constexpr int copyAttempts = 3;

// Copies source to a new file in folder, private to this program, and beside it, under the copy's
// names, what SQLite reads with it. Another program may be writing the file: the file and its companions
// are read again after the copy, and the copy taken again when any of them changed, so that the copy
// holds them as they were at one moment, which SQLite reads whole, as it reads a file whose writer was
// killed at that moment. A file that keeps changing is refused. Opened, the copy reads as SQLite reads
// source. Source and its companions are only read. Returns the copy's name.
QString copyBeside(const QString& chosen, const QString& folder) {
    // SQLite keeps the companions of a file reached through a symbolic link beside the file it leads to.
    const QString resolved = QFileInfo(chosen).canonicalFilePath();
    const QString source = resolved.isEmpty() ? chosen : resolved;
    for (int attempt = 0; attempt < copyAttempts; ++attempt) {
        const QString copy = copyFiles(source, folder);
        bool unchanged = false;
        try {
            unchanged = stillAsCopied(source, copy);
        } catch (...) {
            removeCopy(copy);
            throw;
        }
        if (unchanged)
            return copy;
        removeCopy(copy);
    }
    throw NotStockroomFile(tr("所选数据库文件正在被另一个程序写入，无法取得它完整一致的内容，不能恢复。"
                              "请关闭正在使用该文件的程序，或稍后再试。"));
}

// The database as it is now, kept under the first free name beside wanted (wanted, then <name>_2,
// <name>_3 …): a kept copy never replaces another. It is written under a private copy's name first, which
// a start or restore after a kill removes, and only then takes its name, whole.
QString keepDatabase(const QString& wanted) {
    const QFileInfo info(wanted);
    QString draft;
    newPrivateFile(info.absolutePath(), draft);
    const QByteArray draftName = QFile::encodeName(draft);
    const auto removeDraft = qScopeGuard([&] { removeCopy(draft); });
    Database::snapshotTo(draft, WritePlace::DatabaseFolder);
    for (int number = 1;; ++number) {
        const QString name =
            number == 1
                ? info.absoluteFilePath()
                : info.absoluteDir().filePath(
                      QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(number).arg(info.suffix()));
        const QByteArray target = QFile::encodeName(name);
        // A link takes no name that a file has.
        if (::link(draftName.constData(), target.constData()) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            throw DbError(fileWriteFailure(name, errno, WritePlace::DatabaseFolder));
        // A folder without hard links (a FAT disk, some network folders): the name is taken by an empty
        // file, which the copy then replaces.
        {
            const Descriptor taken(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (!taken.isOpen() && errno == EEXIST)
                continue;
            if (!taken.isOpen())
                throw DbError(fileWriteFailure(name, errno, WritePlace::DatabaseFolder));
        }
        if (std::rename(draftName.constData(), target.constData()) != 0) {
            const int error = errno;
            ::unlink(target.constData());
            throw DbError(fileWriteFailure(name, error, WritePlace::DatabaseFolder));
        }
        return name;
    }
}

} // namespace

QString suppliedTableDefinition(const QString& table) {
    const QStringList definition = suppliedSchema().column(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    if (definition.isEmpty())
        throw DbError(tr("程序缺少数据表 %1 的结构说明").arg(table));
    return definition.first();
}

bool isDatabaseFile(const QString& path) {
    if (Database::path().isEmpty())
        return false;
    const QString target = QFileInfo(path).absoluteFilePath();
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString name = Database::path() + suffix;
        if (target == name || sameFile(target, name))
            return true;
    }
    return false;
}

bool isProgramFile(const QString& path) {
    const QString program = QCoreApplication::applicationFilePath();
    return QFileInfo(path).absoluteFilePath() == program || sameFile(path, program);
}

bool isSqliteFile(const QString& path) {
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) &&
           file.read(16) == QByteArrayLiteral("SQLite format 3\0");
}

void copyDatabaseInto(sqlite3* from, sqlite3* to, const QString& path, WritePlace place) {
    const auto failure = [&] { return DbError(databaseWriteFailure(path, to, place)); };
    // The program's own journal mode, which the data take with them: a file in WAL mode would take no
    // pages of another size.
    if (sqlite3_exec(to, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failure();
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw failure();
    const int stepped = sqlite3_backup_step(backup, -1);
    // Ends the transaction: committed when every page was written, rolled back otherwise.
    if (sqlite3_backup_finish(backup) != SQLITE_OK || stepped != SQLITE_DONE)
        throw failure();
}

void removeRestoreLeftovers(const QString& database) {
    // A restore runs only in a program that holds the database's lock, and makes its private copy beside
    // the name it opened the database by, under the name below, and the copy of the database it keeps
    // first under such a name too (with SQLite's temporary file of the copy, the name and six more letters
    // or digits); whatever its outcome it removes them, unless it is killed. A program that holds the lock
    // alone is the only program of the system on the database under any name, and its own restores run on its
    // one thread, never while this runs: no restore is under way, and what matches was left by one that was
    // killed. Programs that can only read share the lock, and one of them may be restoring: such a program
    // removes nothing.
    if (!DatabaseLock::heldAloneOn(database))
        return;
    static const QRegularExpression leftover(
        QStringLiteral("^%1[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?(-journal|-wal|-shm)?$")
            .arg(QRegularExpression::escape(privateCopyPrefix())));
    const QDir folder = QFileInfo(database).absoluteDir();
    for (const QString& name : folder.entryList({privateCopyPrefix() + u'*'}, QDir::Files | QDir::Hidden))
        if (leftover.match(name).hasMatch()) {
            // A link or anything else of that name is no copy of ours. What cannot be removed stays
            // until the next time.
            struct stat status {};
            const QByteArray path = QFile::encodeName(folder.filePath(name));
            if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
                ::unlink(path.constData());
        }
}

void restoreDatabase(const QString& source, const QString& keptCopy, const FileCheck& check) {
    const QString database = Database::path();
    removeRestoreLeftovers(database);
    const QString copy = copyBeside(source, QFileInfo(database).absolutePath());
    const auto removeCopyAtEnd = qScopeGuard([&] { removeCopy(copy); });
    const SqliteFile file(QFile::encodeName(copy), SQLITE_OPEN_READWRITE);
    checkOpenFile(file, check);
    // The program's own journal mode: the file on disk is whole between transactions and nothing stays
    // beside it. A file in WAL mode is turned over once, here.
    if (file.column(QStringLiteral("PRAGMA journal_mode")) != QStringList{QStringLiteral("delete")} &&
        file.column(QStringLiteral("PRAGMA journal_mode = DELETE")) != QStringList{QStringLiteral("delete")})
        throw DbError(tr("所选数据库无法转换为本系统的日志方式，不能恢复。"));
    const QString kept = keepDatabase(keptCopy);
    // Written into the file a link names, where SQLite keeps its journal; a kill leaves a hot journal
    // there, which the next opening of the file rolls back.
    const QString written = QFileInfo(database).canonicalFilePath();
    QString reason;
    try {
        copyDatabaseInto(file.handle(), Database::handle(), written.isEmpty() ? database : written,
                         WritePlace::DatabaseFolder);
    } catch (const DbError& failure) {
        QFile::remove(kept);
        reason = failure.description() + u'\n';
    }
    // Opened again in any case: the restored file may lack the program's tables of its own, which opening
    // adds, and a transaction SQLite could not roll back in place is rolled back as the file opens.
    try {
        Database::open(database);
    } catch (const DbError& openFailure) {
        reason += tr("数据库 %1 无法再打开（%2），请退出并重新启动本程序。\n")
                      .arg(QDir::toNativeSeparators(database), openFailure.description());
    }
    if (!reason.isEmpty())
        throw DbError(reason.chopped(1));
}

} // namespace db
