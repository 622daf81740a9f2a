#include "app/db/file/systemschema.h"

#include "app/db/file/database.h"
#include "app/db/file/fileerrors.h"
#include "app/db/file/ownedconnection.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sql.h"
#include "app/db/statements/sqlitehandle.h"
#include "app/db/statements/tablenames.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <memory>
#include <sqlite3.h>
#include <utility>

namespace db {
namespace {

// The supplied schema, as the build makes every new database from it.
const OwnedConnection& suppliedSchema() {
    static const std::unique_ptr<OwnedConnection> schema = [] {
        QFile script(QStringLiteral(":/db/schema.sql"));
        if (!script.open(QIODevice::ReadOnly))
            throw DbError(tr("程序缺少数据库结构说明"));
        auto memory = std::make_unique<OwnedConnection>(":memory:", SQLITE_OPEN_READWRITE);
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
QHash<QString, QHash<QString, QString>> objects(const OwnedConnection& file) {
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

void checkStructure(const OwnedConnection& file) {
    const auto schema = objects(suppliedSchema());
    const auto present = objects(file);
    const QHash<QString, QString> tables = present.value(QStringLiteral("table"));
    const QStringList missing = systemTablesMissing(QSet<QString>(tables.keyBegin(), tables.keyEnd()));
    if (missing.size() == tables::all().size())
        OwnedConnection::refuse();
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
void checkTextColumns(const OwnedConnection& file) {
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

// The tables of the file connection has open, by lower-case name.
QSet<QString> tablesOf(Connection connection) {
    const QStringList names = columnValues(
        connection, QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table'"));
    return QSet<QString>(names.cbegin(), names.cend());
}

// The tables of wanted that are not among held (lower-case names).
QStringList missingFrom(const QSet<QString>& held, const QStringList& wanted) {
    QStringList missing;
    for (const QString& table : wanted)
        if (!held.contains(table.toLower()))
            missing << table;
    return missing;
}

} // namespace

QStringList systemTablesMissing(const QSet<QString>& tablesHeld) {
    return missingFrom(tablesHeld, tables::all());
}

bool isSystemDatabase(Connection connection) {
    return systemTablesMissing(tablesOf(connection)).isEmpty();
}

QStringList ownTablesMissing(Connection connection) {
    const QSet<QString> held = tablesOf(connection);
    if (!systemTablesMissing(held).isEmpty())
        return {};
    return missingFrom(held, tables::ownTables());
}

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

void checkSystemDatabase(const OwnedConnection& file, const FileCheck& check) {
    const QStringList integrity = file.column(QStringLiteral("PRAGMA integrity_check"));
    if (integrity != QStringList{QStringLiteral("ok")})
        throw NotStockroomFile(tr("所选数据库文件已损坏，不能恢复。"));
    checkStructure(file);
    checkTextColumns(file);
    if (check)
        check(asConnection(file.handle()));
}

} // namespace db
