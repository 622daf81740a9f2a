#pragma once

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

namespace db {

// A text of the database layer as the operator reads it, in the program's language.
inline QString tr(const char* text) {
    return QCoreApplication::translate("db", text);
}

// A failure of the database, carrying the description the database gave. The data layer raises it and
// never swallows it; each window decides what the operator sees.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

// A failure of what a record holds (a quantity out of range), not of the file: the action fails again,
// whatever the file's state, until the record is corrected.
class DataError : public DbError {
public:
    using DbError::DbError;
};

// A value the operator gave that the rules refuse (a quantity no stock room can hold): said as a refused
// input, for the operator to correct, not as a failure.
class RefusedInput : public DataError {
public:
    using DataError::DataError;
};

// What the operator reads of a failure with SQLite's (extended) result code: the failures a clerk can
// meet and act on (a file in use, read-only or out of reach, a full disk, a damaged file, a failing disk, a
// repeated code) are said in Chinese with what to do, and the database's own words follow in brackets for
// whoever has to trace it; anything else is said as a database fault to tell the administrator, the
// database's words likewise in brackets.
QString failureDescription(int code, const QString& databaseText);

// Where a write goes: a file the operator chose (a backup), who may choose another place; or the
// database's own folder (the database, a restore's copies), which the operator cannot change.
enum class WritePlace { Chosen, DatabaseFolder };

// What the operator reads when a file cannot be written or read (the system's error number): what went
// wrong and what to do, in Chinese, with the system's own words following in brackets. A write refused
// (EACCES, EPERM) where an existing file at path refuses to be written is said as the file's refusal; else as
// the folder's, EPERM as its attributes' (unchangeable, append-only), which no granting of rights mends.
QString fileWriteFailure(const QString& path, int systemError, WritePlace place = WritePlace::Chosen);
QString fileReadFailure(const QString& path, int systemError);
// What the operator reads when SQLite could not write the file at path (its extended result code, the
// system's error number it kept, its own words): a full disk, a folder or disk that refuses the write (the
// folder that refuses the file's journal too) as fileWriteFailure says them; anything else as
// failureDescription says it, after the file's name.
QString databaseWriteFailure(const QString& path, int code, int systemError, const QString& databaseText,
                             WritePlace place = WritePlace::Chosen);

} // namespace db
