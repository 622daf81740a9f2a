#include "app/db/databasefile.h"

#include "app/db/database.h"
#include "app/db/databaselock.h"
#include "app/db/dberror.h"
#include "app/db/filekind.h"
#include "app/db/sql.h"
#include "app/db/tablenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtDebug>
#include <algorithm>
#include <array>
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

// What ends the names of a database file and of the files SQLite keeps beside it while it works: its
// rollback journal, its WAL log and the log's index.
constexpr std::array<const char*, 4> sqliteSuffixes{"", "-journal", "-wal", "-shm"};

// Whether a file of that name is there, a link that leads nowhere included, or may be.
bool nameTaken(const QString& name) {
    struct stat status {};
    return ::lstat(QFile::encodeName(name).constData(), &status) == 0 || errno != ENOENT;
}

// One file under two names (a link, a mount, another spelling of the path).
bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The status of the folder a name lies in; false when there is none.
bool folderOf(const QFileInfo& name, struct stat& status) {
    return ::stat(QFile::encodeName(name.absolutePath()).constData(), &status) == 0;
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
    const QStringList missing = systemTablesMissing(QSet<QString>(tables.keyBegin(), tables.keyEnd()));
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

// valid_utf8(x): whether a text is valid UTF-8 (any other value is).
void sqliteValidUtf8(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_int(context, 1);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int(context, QByteArrayView(text, sqlite3_value_bytes(argv[0])).isValidUtf8() ? 1 : 0);
}

// The program binds texts, numbers and Null, never bytes: a blob in a text column (an operator's name,
// a document number, a stock key, a code) equals no text the program looks for with `= ?`, so the
// operator could never log in, the lines never be listed, posted or deleted with their document. A text
// that is not UTF-8 is the same: the program reads it with a replacement character in place of the bytes,
// and the text it binds back equals nothing stored. Nor does it bind a NUL (db::withoutNul): SQLite's
// case-blind comparison stops at one, so two stock keys that differ past it would post into one total.
// Each table of the system is read once.
void checkTextColumns(const SqliteFile& file) {
    if (sqlite3_create_function(file.handle(), "valid_utf8", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                sqliteValidUtf8, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(file.handle())));
    for (const QString& table :
         file.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"))) {
        QStringList columns;
        QStringList tests; // for each column: a blob, a text holding a NUL, a text that is not UTF-8
        const RecordSet declared =
            file.rows(QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(?)"), {table});
        for (int i = 0; i < declared.recordCount(); ++i) {
            const QString column = declared.row(i).at(0).toString();
            if (declared.row(i).at(1).toString() != u"TEXT")
                continue;
            columns << column;
            tests << QStringLiteral("typeof(\"%1\") = 'blob'").arg(column)
                  << QStringLiteral("instr(\"%1\", char(0)) > 0").arg(column)
                  << QStringLiteral("NOT valid_utf8(\"%1\")").arg(column);
        }
        if (columns.isEmpty())
            continue;
        const RecordSet found = file.rows(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 LIMIT 1")
                                              .arg(tests.join(u", "), table, tests.join(u" OR ")));
        if (found.isEmpty())
            continue;
        const int test = int(found.row(0).indexOf(QVariant(qlonglong(1))));
        const QString column = columns.at(test / 3);
        const char* reasons[] = {
            "所选数据库中数据表 %1 的 %2 列存有非文字的数据，本系统按文字查找时永远找不到它，不能恢复。",
            "所选数据库中数据表 %1 的 %2 "
            "列存有含空字符（NUL）的文字，本系统会把只在空字符后不同的文字当成同一个，"
            "不能恢复。",
            "所选数据库中数据表 %1 的 %2 列存有不是 UTF-8 "
            "编码的文字，本系统按文字查找时永远找不到它，不能恢复。"};
        throw NotStockroomFile(tr(reasons[test % 3]).arg(table, column));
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
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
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

// Writes the size bytes at data to the file to; a failure is said as a write to folder.
void writeAll(const Descriptor& to, const char* data, qsizetype size, const QString& folder) {
    for (qsizetype written = 0; written < size;) {
        const ssize_t step = ::write(to.get(), data + written, size_t(size - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
        written += step;
    }
}

// Puts what was written to the file onto the disk; a failure is said as a write to folder.
void syncToDisk(const Descriptor& file, const QString& folder) {
    if (::fsync(file.get()) != 0)
        throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
}

// Copies what is left to read of from into to, onto the disk; the errors name source for a read and
// folder for a write.
void copyInto(const Descriptor& from, const QString& source, const Descriptor& to, const QString& folder) {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qsizetype got; (got = readInto(buffer, from, source)) > 0;)
        writeAll(to, buffer.constData(), got, folder);
    syncToDisk(to, folder);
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

// What a restore records beside the database of the files it makes there, before it makes each: a start
// after the restore was killed removes those and nothing else, so that a clerk's file of a like name stays.
// The record is a file of its own, named by the restore's stem and made first, with O_EXCL, so that no two
// restores share a stem; it lists a name on each line after its heading, "copy" for a file of the restore's
// own (with the files SQLite keeps beside it), "linked" for a name the kept copy takes as a second link of
// the draft, "kept" for a name an empty file of the restore's takes first, and "taken" for such a name that
// another file took first after all. A name is listed before the restore makes a file of it, and only while
// no file holds it: every name of a stem is free when the stem is taken, and a kept copy's name when it is
// tried. The restore removes its files, and then the record goes with the object.
class RestoreRecord {
public:
    explicit RestoreRecord(const QString& folder) : m_folder(folder), m_file(-1) {
        for (;;) {
            m_stem.clear();
            for (int i = 0; i < 6; ++i)
                m_stem += QLatin1Char("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                          [QRandomGenerator::system()->bounded(62)]);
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
                return std::none_of(sqliteSuffixes.cbegin(), sqliteSuffixes.cend(), [&](const char* suffix) {
                    return nameTaken(file + QLatin1String(suffix));
                });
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
    ~RestoreRecord() { ::unlink(QFile::encodeName(path()).constData()); }
    RestoreRecord(const RestoreRecord&) = delete;
    RestoreRecord& operator=(const RestoreRecord&) = delete;

    // The private copy of the chosen file, and the draft of the copy the restore keeps of the database.
    QString copy() const { return QDir(m_folder).filePath(privateCopyPrefix() + m_stem); }
    QString draft() const { return copy() + draftSuffix(); }
    // Records name as the kept copy's before it takes it as a second link of the draft: a start after a kill
    // tells the draft by it, and never removes the name.
    void addLinked(const QString& name) { append(line("linked", name)); }
    // Records name as the kept copy's before an empty file takes it first, for a start after a kill to
    // remove while it is empty; and, when another file took it first, that it is not the restore's.
    void addKept(const QString& name) { append(line("kept", name)); }
    void dropKept(const QString& name) { append(line("taken", name)); }

private:
    QString path() const { return copy() + recordSuffix(); }
    static QByteArray line(const char* kind, const QString& name) {
        return QByteArray(kind) + '\t' + QFileInfo(name).fileName().toUtf8() + '\n';
    }
    // Written onto the disk before the file it names is made.
    void append(const QByteArray& lines) {
        writeAll(m_file, lines.constData(), lines.size(), m_folder);
        syncToDisk(m_file, m_folder);
    }

    QString m_folder;
    QString m_stem;
    Descriptor m_file;
};

// Copies source to the new file copy, private to this program, and beside it, under the copy's names, what
// SQLite reads with it: the rollback journal of a transaction that never finished and the log of a file in
// WAL mode (the log's index, -shm, SQLite rebuilds from the log). Nothing is left when it fails.
void copyFiles(const QString& source, const QString& copy) {
    const QString folder = QFileInfo(copy).absolutePath();
    const Descriptor input = openToRead(source);
    if (!input.isOpen())
        throw DbError(fileReadFailure(source, errno));
    const Descriptor output(
        ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!output.isOpen())
        throw DbError(fileWriteFailure(folder, errno, WritePlace::DatabaseFolder));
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

// Copies source to the new file copy, private to this program, and beside it, under the copy's names, what
// SQLite reads with it. Another program may be writing the file: the file and its companions are read
// again after the copy, and the copy taken again when any of them changed, so that the copy holds them as
// they were at one moment, which SQLite reads whole, as it reads a file whose writer was killed at that
// moment. A file that keeps changing is refused. Opened, the copy reads as SQLite reads source. Source and
// its companions are only read.
void copyBeside(const QString& chosen, const QString& copy) {
    // SQLite keeps the companions of a file reached through a symbolic link beside the file it leads to.
    const QString resolved = QFileInfo(chosen).canonicalFilePath();
    const QString source = resolved.isEmpty() ? chosen : resolved;
    for (int attempt = 0; attempt < copyAttempts; ++attempt) {
        copyFiles(source, copy);
        bool unchanged = false;
        try {
            unchanged = stillAsCopied(source, copy);
        } catch (...) {
            removeCopy(copy);
            throw;
        }
        if (unchanged)
            return;
        removeCopy(copy);
    }
    throw NotStockroomFile(tr("所选数据库文件正在被另一个程序写入，无法取得它完整一致的内容，不能恢复。"
                              "请关闭正在使用该文件的程序，或稍后再试。"));
}

// The database as it is now, kept under the first free name beside wanted (wanted, then <name>_2,
// <name>_3 …): a kept copy never replaces another, and appears under its name only whole. It is written
// under the restore's draft name first, which a start after a kill removes, and then takes its name at
// once where the disk can (renameat2 without replacing), or as a second name the draft then gives up
// (link), or, on a disk without either, over an empty file that took the name first, which the record
// names for a start after a kill to remove while it is empty.
QString keepDatabase(const QString& wanted, RestoreRecord& record) {
    const QFileInfo info(wanted);
    const QString draft = record.draft();
    const QByteArray draftName = QFile::encodeName(draft);
    const auto removeDraft = qScopeGuard([&] { removeCopy(draft); });
    Database::writeCopy(draft, info.absolutePath(), WritePlace::DatabaseFolder);
    for (int number = 1;; ++number) {
        const QString name =
            number == 1
                ? info.absoluteFilePath()
                : info.absoluteDir().filePath(
                      QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(number).arg(info.suffix()));
        const QByteArray target = QFile::encodeName(name);
        const auto failure = [&](int error) {
            return DbError(fileWriteFailure(name, error, WritePlace::DatabaseFolder));
        };
        // Passed over while a file holds it, a link that leads nowhere included, before anything of it is
        // recorded.
        struct stat status {};
        if (::lstat(target.constData(), &status) == 0)
            continue;
        if (::renameat2(AT_FDCWD, draftName.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            throw failure(errno);
        // A disk that cannot rename without replacing (some network folders).
        record.addLinked(name);
        if (::link(draftName.constData(), target.constData()) == 0) {
            ::unlink(draftName.constData());
            return name;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            throw failure(errno);
        // Nor has hard links (a FAT disk, some network folders).
        record.addKept(name);
        {
            const Descriptor taken(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (!taken.isOpen() && errno == EEXIST) {
                record.dropKept(name);
                continue;
            }
            if (!taken.isOpen())
                throw failure(errno);
        }
        if (std::rename(draftName.constData(), target.constData()) != 0) {
            const int error = errno;
            ::unlink(target.constData());
            throw failure(error);
        }
        return name;
    }
}

// Whether name names a file of a folder by itself, as a restore writes it into its record: no folder in
// it, neither the folder nor its parent, no control character (a line break, a NUL).
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." &&
           std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// Whether name is, in any case, that of the database or of a file SQLite keeps beside it.
bool isDatabaseName(const QString& name, const QString& databaseName) {
    return std::any_of(sqliteSuffixes.cbegin(), sqliteSuffixes.cend(), [&](const char* suffix) {
        return name.compare(databaseName + QLatin1String(suffix), Qt::CaseInsensitive) == 0;
    });
}

// Removes the files the record of that name in folder lists, as removeRestoreLeftovers says, and then the
// record. Only a regular file of one name is read as a record, and only when it is empty (a restore killed
// before it wrote its heading) or begins with the heading: anything else of that name is a clerk's, and
// stays. A line is taken only as the restore writes it: its own copy and draft, named by the record's stem,
// and kept copies' names of their form (isKeptCopyName), each a plain name of the folder that is not the
// database's nor one of its side files. Any other line was not written by a restore: it is ignored, said on
// the error output, and keeps the record, as does a name that cannot be removed. Paths are joined as text,
// never read by Qt, which takes a name beginning with ':' for one of its resources.
void removeRecorded(const QString& folder, const QString& recordName, const QString& databaseName) {
    const auto pathOf = [&folder](const QString& name) { return QFile::encodeName(folder + u'/' + name); };
    const auto entryAt = [&](const QString& name, struct stat& status) {
        return ::lstat(pathOf(name).constData(), &status) == 0;
    };
    struct stat status {};
    if (!entryAt(recordName, status) || !S_ISREG(status.st_mode) || status.st_nlink != 1 ||
        status.st_size > (1 << 16))
        return;
    QFile recordFile(folder + u'/' + recordName);
    if (!recordFile.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = recordFile.readAll();
    if (!text.isEmpty() && !text.startsWith(recordHeading))
        return;
    const QString ownCopy = recordName.chopped(recordSuffix().size());
    const QStringList ownCopies{ownCopy, ownCopy + draftSuffix()};
    QStringList copies;
    QStringList kept;   // names an empty file of the restore's took first
    QStringList linked; // names the kept copy took as a second link of the draft
    int ignored = 0;
    const QList<QByteArray> lines = text.mid(recordHeading.size()).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line.isEmpty() && i == lines.size() - 1) // after the last line's end
            continue;
        const qsizetype tab = line.indexOf('\t');
        const QByteArray kind = line.left(tab);
        const QByteArray bytes = line.mid(tab + 1);
        const QString name = QString::fromUtf8(bytes);
        const bool plain = tab > 0 && QByteArrayView(bytes).isValidUtf8() && isPlainName(name) &&
                           !isDatabaseName(name, databaseName);
        const bool keptForm = plain && isKeptCopyName(name);
        if (plain && kind == "copy" && ownCopies.contains(name))
            copies << name;
        else if (keptForm && kind == "kept")
            kept << name;
        else if (keptForm && kind == "linked")
            linked << name;
        else if (keptForm && kind == "taken")
            kept.removeAll(name);
        else
            ++ignored;
    }
    bool removedAll = ignored == 0;
    const auto remove = [&](const QString& name) {
        if (::unlink(pathOf(name).constData()) != 0 && errno != ENOENT)
            removedAll = false;
    };
    // A kept copy may share its file with the draft it was linked from, when the restore was killed before
    // the draft gave its name up: the draft's name goes, the kept copy stays.
    QList<ino_t> keptFiles;
    for (const QString& name : kept + linked)
        if (entryAt(name, status) && S_ISREG(status.st_mode) && status.st_size > 0)
            keptFiles << status.st_ino;
    for (const QString& copy : std::as_const(copies))
        for (const char* suffix : sqliteSuffixes) {
            const QString name = copy + QLatin1String(suffix);
            if (entryAt(name, status) && S_ISREG(status.st_mode) &&
                (status.st_nlink == 1 || (*suffix == '\0' && keptFiles.contains(status.st_ino))))
                remove(name);
        }
    // A kept copy's name still held by the empty file that took it; the copy, once renamed over it, stays.
    for (const QString& name : std::as_const(kept))
        if (entryAt(name, status) && S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_size == 0)
            remove(name);
    if (ignored > 0)
        qWarning().noquote() << tr("恢复数据库的记录文件 %1 中有 %2 行不是本程序恢复数据库时写下的，本程序"
                                   "没有按这些行删除任何文件，并保留了这个记录文件，请管理员查看后把它删除。")
                                    .arg(QDir::toNativeSeparators(folder + u'/' + recordName))
                                    .arg(ignored);
    if (removedAll)
        remove(recordName);
}

} // namespace

QStringList suppliedTableNames() {
    return suppliedSchema().column(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
}

QString suppliedTableDefinition(const QString& table) {
    const QStringList definition = suppliedSchema().column(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    if (definition.isEmpty())
        throw DbError(tr("程序缺少数据表 %1 的结构说明").arg(table));
    return definition.first();
}

QString resolvedPath(const QString& path) {
    QFileInfo name(path);
    for (int links = 0; name.isSymLink(); ++links) {
        if (links == 40) // as many as the system follows before it gives up
            return {};
        name.setFile(name.symLinkTarget());
    }
    const QString folder = QFileInfo(name.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? name.absoluteFilePath() : QDir(folder).filePath(name.fileName());
}

bool isDatabaseFile(const QString& path) {
    if (Database::path().isEmpty())
        return false;
    // A folder is told by its identity, not by its path: a folder mounted a second time elsewhere has a
    // path of its own that no link leads through. The name is compared without regard to case, as a disk
    // that folds case finds the file by either.
    const QFileInfo target(resolvedPath(path));
    struct stat targetFolder {};
    const bool folderFound = !target.filePath().isEmpty() && folderOf(target, targetFolder);
    for (const QString& database : {Database::path(), resolvedPath(Database::path())}) {
        const QFileInfo databaseName(database);
        struct stat databaseFolder {};
        const bool sameFolder = folderFound && folderOf(databaseName, databaseFolder) &&
                                databaseFolder.st_dev == targetFolder.st_dev &&
                                databaseFolder.st_ino == targetFolder.st_ino;
        for (const char* suffix : sqliteSuffixes) {
            const QString name = databaseName.fileName() + QLatin1String(suffix);
            if ((sameFolder && target.fileName().compare(name, Qt::CaseInsensitive) == 0) ||
                sameFile(path, database + QLatin1String(suffix)))
                return true;
        }
    }
    return false;
}

bool isPrivateName(const QString& path) {
    return QFileInfo(path).fileName().startsWith(privateCopyPrefix());
}

void checkSingleName(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && status.st_nlink > 1)
        throw DbError(secondNamesReason(status.st_nlink));
}

QString secondNamesReason(qulonglong names) {
    return tr("该文件另有硬链接（共 %1 个名称）。程序崩溃时留在一个名称旁的日志，从另一个名称打开时"
              "找不到，数据会因此损坏，所以不能这样使用。请只保留一个名称，需要从别处打开时改用符号链接。")
        .arg(names);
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
            removeRecorded(databaseName.absolutePath(), name, databaseName.fileName());
}

QString keptCopyName(const QString& mark) {
    const QFileInfo database(Database::fileName());
    return QStringLiteral("%1_恢复前_%2.%3").arg(database.completeBaseName(), mark, database.suffix());
}

bool isKeptCopyName(const QString& name) {
    const QFileInfo database(Database::fileName());
    const QString head = database.completeBaseName() + QStringLiteral("_恢复前_");
    const QString tail = u'.' + database.suffix();
    return name.size() > head.size() + tail.size() && name.startsWith(head) && name.endsWith(tail);
}

void restoreDatabase(const QString& source, const QString& keptMark, const FileCheck& check) {
    // SQLite would call it no database at all.
    if (fileKindAt(source) == FileKind::Access)
        throw NotStockroomFile(accessFileChosenReason());
    const QString database = Database::path();
    Database::checkFileInPlace();
    removeRestoreLeftovers(database);
    RestoreRecord record(QFileInfo(database).absolutePath());
    copyBeside(source, record.copy());
    const auto removeCopyAtEnd = qScopeGuard([&] { removeCopy(record.copy()); });
    const SqliteFile file(QFile::encodeName(record.copy()), SQLITE_OPEN_READWRITE);
    checkOpenFile(file, check);
    // The program's own journal mode: the file on disk is whole between transactions and nothing stays
    // beside it. A file in WAL mode is turned over once, here.
    if (file.column(QStringLiteral("PRAGMA journal_mode")) != QStringList{QStringLiteral("delete")} &&
        file.column(QStringLiteral("PRAGMA journal_mode = DELETE")) != QStringList{QStringLiteral("delete")})
        throw DbError(tr("所选数据库无法转换为本系统的日志方式，不能恢复。"));
    const QString kept =
        keepDatabase(QFileInfo(database).absolutePath() + u'/' + keptCopyName(keptMark), record);
    // Written into the file a link names, where SQLite keeps its journal; a kill leaves a hot journal
    // there, which the next opening of the file rolls back.
    const QString written = QFileInfo(database).canonicalFilePath();
    QString reason;
    bool copied = true;
    try {
        copyDatabaseInto(file.handle(), Database::handle(), written.isEmpty() ? database : written,
                         WritePlace::DatabaseFolder);
    } catch (const DbError& failure) {
        copied = false;
        reason = failure.description() + u'\n';
    }
    // Opened again in any case: the restored file may lack the program's tables of its own, which opening
    // adds, and a transaction SQLite could not roll back in place is rolled back as the file opens. The
    // database then holds the data it had, and the kept copy is no more than a copy of them; while it
    // cannot be rolled back (the file made unchangeable during the write), the kept copy is where they can
    // be read.
    try {
        Database::open(database);
        if (!copied)
            QFile::remove(kept);
    } catch (const DbError& openFailure) {
        reason += tr("数据库 %1 无法再打开（%2），请退出并重新启动本程序。")
                      .arg(QDir::toNativeSeparators(database), openFailure.description());
        if (!copied)
            reason += tr("恢复前的数据库另存在 %1。").arg(QDir::toNativeSeparators(kept));
        reason += u'\n';
    }
    if (!reason.isEmpty())
        throw DbError(reason.chopped(1));
}

} // namespace db
