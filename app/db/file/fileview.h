#pragma once

#include "app/db/file/fileidentity.h"
#include "app/db/statements/connection.h"

#include <QString>
#include <optional>

struct sqlite3;

namespace db {

// A view of the SQLite file at path that writes nothing to it nor beside it: a file is judged by it before it
// is opened to write, since that opening rolls back a journal beside it, or takes a log into it, whosever
// file it is.
//
// The file is read as it lies (SQLite told it is immutable), which is all it takes for a database of this
// system: its tables lie in the file itself. Only when that view shows no database of this system (or none
// SQLite can read) and a rollback journal or WAL log lies beside the file would SQLite read it otherwise: a
// private copy of the file with them is then read instead, made in the temporary folder and read as SQLite
// reads the file (the journal rolled back, the log taken in, there), and removed with the view. Raises
// DbError, saying which folder lacked what and that the file was left as it is, when that copy cannot be
// made or read for want of room; and replacedWhileOpeningReason when expected is given and SQLite would
// read another file.
class FileView {
public:
    FileView(const QString& path, std::optional<FileIdentity> expected = std::nullopt);
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // Whether SQLite reads a database there; when not, whether it called it no database at all or a damaged
    // one, and the failure as the operator reads it (failureDescription).
    bool isReadable() const { return m_code == 0; }
    bool isNoDatabase() const;
    bool isDamaged() const;
    QString failure() const;
    // Whether it holds every table of the supplied schema; false when it cannot be read.
    bool holdsSystemTables() const { return m_systemTables; }
    // The view, for a caller's own reading, while it lasts; only when isReadable().
    Connection connection() const;

private:
    // Opens the view on name (file: the file it names, which must be expected when given) and reads it;
    // returns false when SQLite ran out of room to write what it read (a private copy's journal rolled back).
    bool look(const QByteArray& name, int flags, const QByteArray& file,
              std::optional<FileIdentity> expected);
    void close();

    sqlite3* m_handle = nullptr;
    int m_code = 0;  // SQLite's extended result code of the reading
    QString m_words; // and its words
    bool m_systemTables = false;
    QString m_copy; // the private copy read instead of the file, when one was made
};

// Removes the private copies of views that a killed program left in the temporary folder: only this user's,
// and only those whose program is gone.
void removeLeftViews();

} // namespace db
