#include "app/db/statements/sql.h"

#include "app/db/file/database.h"
#include "app/db/statements/dberror.h"
#include "app/db/statements/sqlitehandle.h"
#include "app/db/statements/vbtext.h"

#include <QDateTime>
#include <QUuid>
#include <charconv>
#include <cstring>
#include <limits>
#include <sqlite3.h>

// Statements run on SQLite's own calls, each cell read in place: a list of tens of thousands of rows is
// read cell by cell. A cell comes back as qlonglong (an integer), double (a real), QString (text),
// QByteArray (a blob) or a null QString variant (Null).
namespace db {
namespace {

// Whether the statement being prepared on the process's connection opens a transaction.
bool g_opensTransaction = false;

// SQLite calls a plain BEGIN, and a SAVEPOINT outside a transaction, read-only: it is told here, as the
// statement is prepared.
int noteTransactionStart(void*, int action, const char* first, const char*, const char*, const char*) {
    if ((action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT) && std::strcmp(first, "BEGIN") == 0)
        g_opensTransaction = true;
    return SQLITE_OK;
}

QString describeFailure(sqlite3* handle) {
    return failureDescription(sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)));
}

[[noreturn]] void fail(sqlite3* handle) {
    throw DbError(describeFailure(handle));
}

// A value that binds as Null: an empty variant, or a null string, date, time or id.
bool isNullValue(const QVariant& value) {
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QUuid:
        return value.toUuid().isNull();
    default:
        return false;
    }
}

int bindText(sqlite3_stmt* statement, int index, const QString& typed) {
    const QString text = withoutNul(typed);
    return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)),
                               SQLITE_TRANSIENT);
}

// A float as the number it was written as (0.1f as 0.1), not as the nearest double to its binary value.
double asWritten(float number) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, number);
    double value = number;
    std::from_chars(text, written.ptr, value);
    return value;
}

int bind(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (isNullValue(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // Past the largest integer SQLite stores, the number is a real, as SQLite reads such a literal.
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<sqlite3_int64>::max()))
            return sqlite3_bind_double(statement, index, double(number));
        return sqlite3_bind_int64(statement, index, sqlite3_int64(number));
    }
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, asWritten(value.toFloat()));
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QDateTime:
        return bindText(statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(statement, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    default:
        return bindText(statement, index, value.toString());
    }
}

// A statement takes as many values as it has marks: a value short would bind as Null without a word, one
// too many would be dropped.
void checkValueCount(sqlite3_stmt* statement, const QVariantList& params) {
    const int marks = sqlite3_bind_parameter_count(statement);
    if (params.size() != marks)
        throw DbError(QStringLiteral("语句需要 %1 个值，却给了 %2 个，没有执行：%3")
                          .arg(marks)
                          .arg(params.size())
                          .arg(QString::fromUtf8(sqlite3_sql(statement))));
}

void run(sqlite3_stmt* statement, const QVariantList& params) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (int i = 0; i < params.size(); ++i) {
        if (bind(statement, i + 1, params.at(i)) != SQLITE_OK)
            fail(sqlite3_db_handle(statement));
    }
}

// Steps to the next row; false at the end. A failure resets the statement, so it holds no lock.
bool step(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    sqlite3* handle = sqlite3_db_handle(statement);
    const QString description = describeFailure(handle);
    sqlite3_reset(statement);
    throw DbError(description);
}

// The cells of one result column. A list repeats its warehouses, categories and units row after row:
// a text equal to the one above shares its string, which saves building it and most of the memory.
class ColumnReader {
public:
    QVariant read(const Row& row, int column) {
        if (row.kind(column) != Row::Kind::Text)
            return row.value(column);
        const QByteArrayView utf8 = row.utf8(column);
        if (m_last.isValid() && m_lastUtf8.size() == utf8.size() &&
            std::memcmp(m_lastUtf8.constData(), utf8.data(), utf8.size()) == 0)
            return m_last;
        m_lastUtf8 = utf8.toByteArray();
        m_last = QVariant(QString::fromUtf8(utf8));
        return m_last;
    }

private:
    QByteArray m_lastUtf8;
    QVariant m_last;
};

RecordSet readAll(sqlite3_stmt* statement) {
    const int count = sqlite3_column_count(statement);
    QStringList columns;
    columns.reserve(count);
    for (int i = 0; i < count; ++i)
        columns << QString::fromUtf8(sqlite3_column_name(statement, i)).remove(u'"');
    std::vector<ColumnReader> readers(count);
    QList<QVariantList> rows;
    const Row cells(statement);
    while (step(statement)) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << readers[i].read(cells, i);
        rows << row;
    }
    sqlite3_reset(statement); // an unfinished SELECT would hold its read lock
    return RecordSet(columns, rows);
}

sqlite3_stmt* prepare(Connection connection, const QString& sql) {
    sqlite3* handle = sqliteHandle(connection);
    sqlite3_stmt* statement = nullptr;
    const void* tail = nullptr;
    if (sqlite3_prepare16_v2(handle, sql.utf16(), int(sql.size() * sizeof(QChar)), &statement, &tail) !=
        SQLITE_OK)
        fail(handle);
    if (!statement) // nothing but blanks or comments
        throw DbError(QStringLiteral("没有可执行的语句"));
    // One statement per call: a second one after it would otherwise be dropped without a word.
    const QStringView rest(static_cast<const QChar*>(tail),
                           sql.constData() + sql.size() - static_cast<const QChar*>(tail));
    if (!rest.trimmed().isEmpty() && rest.trimmed() != u";") {
        sqlite3_finalize(statement);
        throw DbError(QStringLiteral("一次只能执行一条语句"));
    }
    return statement;
}

QStringList firstColumn(const RecordSet& rows) {
    QStringList values;
    for (int i = 0; i < rows.recordCount(); ++i) {
        const QVariant value = rows.row(i).first();
        if (!value.isNull())
            values << value.toString();
    }
    return values;
}

} // namespace

// The one way into a connection's handle, for the two functions below.
struct SqliteAccess {
    static sqlite3* handle(Connection connection) { return connection.m_handle; }
    static Connection wrap(sqlite3* handle) { return Connection(handle, false); }
};

sqlite3* sqliteHandle(Connection connection) {
    return SqliteAccess::handle(connection);
}

Connection asConnection(sqlite3* handle) {
    return SqliteAccess::wrap(handle);
}

void watchTransactionStarts(sqlite3* handle) {
    sqlite3_set_authorizer(handle, noteTransactionStart, nullptr);
}

Row::Kind Row::kind(int column) const {
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_BLOB:
        return Kind::Blob;
    default:
        return Kind::Text;
    }
}

qint64 Row::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double Row::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

QByteArrayView Row::utf8(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}

QVariant Row::value(int column) const {
    switch (kind(column)) {
    case Kind::Integer:
        return QVariant(qlonglong(integer(column)));
    case Kind::Real:
        return QVariant(real(column));
    case Kind::Null:
        return QVariant(QMetaType::fromType<QString>());
    case Kind::Blob: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_statement, column)));
    }
    case Kind::Text:
        break;
    }
    return QVariant(QString::fromUtf8(utf8(column)));
}

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

RecordSet query(const QString& sql, const QVariantList& params) {
    return Statement(sql).query(params);
}

RecordSet query(Connection connection, const QString& sql, const QVariantList& params) {
    return Statement(connection, sql).query(params);
}

int exec(const QString& sql, const QVariantList& params) {
    return Statement(sql).exec(params);
}

Statement::Statement(const QString& sql) : Statement(Database::connection(), sql) {}

Statement::Statement(Connection connection, const QString& sql) : m_onDatabase(connection.m_isDatabase) {
    g_opensTransaction = false;
    m_statement.reset(prepare(connection, sql));
    m_opensTransaction = m_onDatabase && g_opensTransaction;
}

void Statement::start(const QVariantList& params) const {
    sqlite3_stmt* statement = m_statement.get();
    checkValueCount(statement, params);
    if (m_onDatabase && sqlite3_get_autocommit(sqlite3_db_handle(statement)) &&
        (m_opensTransaction || !sqlite3_stmt_readonly(statement)))
        Database::prepareWrite();
    run(statement, params);
}

RecordSet Statement::query(const QVariantList& params) {
    start(params);
    return readAll(m_statement.get());
}

int Statement::exec(const QVariantList& params) {
    sqlite3* handle = sqlite3_db_handle(m_statement.get());
    start(params);
    // The count of the last statement that changed rows stays after one that changes none (a query, a
    // table's definition).
    const sqlite3_int64 before = sqlite3_total_changes64(handle);
    while (step(m_statement.get())) {
    }
    sqlite3_reset(m_statement.get());
    return sqlite3_total_changes64(handle) == before ? 0 : sqlite3_changes(handle);
}

void Statement::forEachRow(const QVariantList& params, const std::function<void(const Row&)>& read) {
    sqlite3_stmt* statement = m_statement.get();
    start(params);
    // Reset however the pass ends, read failing included: an unfinished SELECT holds its read lock.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> reset(statement, sqlite3_reset);
    const Row row(statement);
    while (step(statement))
        read(row);
}

QString placeholders(qsizetype count) {
    return QStringList(count, QStringLiteral("?")).join(u", ");
}

qint64 lastInsertId() {
    return sqlite3_last_insert_rowid(sqliteHandle(Database::connection()));
}

QStringList columnValues(const QString& sql, const QVariantList& params) {
    return firstColumn(query(sql, params));
}

QStringList columnValues(Connection connection, const QString& sql, const QVariantList& params) {
    return firstColumn(query(connection, sql, params));
}

} // namespace db
