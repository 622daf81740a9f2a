#pragma once

#include "app/db/file/descriptor.h"
#include "app/db/file/fileidentity.h"
#include "app/db/file/sqlitenames.h"
#include "app/db/statements/connection.h"

#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace db {

// A look at the SQLite file whose full name is file (sqlitePath) that writes nothing to it nor beside it: a
// file is judged by it before it is opened to write, since that opening rolls back a journal beside it, or
// takes a log into it, whosever file it is.
//
// Read AsItLies, the file is read as it lies (SQLite told it is immutable), which is all it takes to find a
// database of this system: its tables lie in the file itself. Only when that shows none (or no database
// SQLite can read) and a rollback journal or WAL log lies beside the file would SQLite read it otherwise: a
// private copy of the file with them is then read instead, made in a folder of its own in the temporary
// folder and read as SQLite reads the file (the journal rolled back, the log taken in, there), and removed
// with the look. Read WithJournal, that copy is read whenever a journal or log lies beside the file, since
// what the file holds besides its tables counts too. Raises DbError, saying what stood in the way and that
// the file was left as it is, when a copy cannot be made or read, when what lies at a journal's or log's name
// is no regular file (a link too), or when the file changed while it was read; FileReplaced when expected is
// given and the file at file is another.
class FileLook {
public:
    enum class Reading { AsItLies, WithJournal };

    FileLook(const QString& file, std::optional<ExpectedFile> expected = std::nullopt,
             Reading reading = Reading::AsItLies);
    ~FileLook();
    FileLook(const FileLook&) = delete;
    FileLook& operator=(const FileLook&) = delete;

    // Whether SQLite reads a database there; when not, whether it called it no database at all or a damaged
    // one, and the failure as the operator reads it (failureDescription).
    bool isReadable() const { return m_code == 0; }
    bool isNoDatabase() const;
    bool isDamaged() const;
    QString failure() const;
    // Whether it holds every table of the supplied schema; false when it cannot be read.
    bool holdsSystemTables() const { return m_systemTables; }
    // The look, for a caller's own reading, while it lasts; only when isReadable().
    Connection connection() const;

private:
    void judge(const QString& file, const std::optional<ExpectedFile>& expected, Reading reading);
    // Opens the look on name (file: the file it names, which must be expected when given) and reads it.
    void look(const QByteArray& name, int flags, const QString& file,
              const std::optional<ExpectedFile>& expected);
    // Reads a private copy of the file with the journal and log beside it instead.
    void lookIntoCopy(const QString& file, const QList<SqliteLog>& logs,
                      const std::optional<ExpectedFile>& expected);
    void close();

    sqlite3* m_handle = nullptr;
    int m_code = 0;  // SQLite's extended result code of the reading
    QString m_words; // and its words
    bool m_systemTables = false;
    QString m_folder;    // the private folder of the copy read instead of the file, when one was made
    Descriptor m_locked; // that folder, locked while the copy is in use
};

// Removes the private folders of looks that a killed program left in the temporary folder: only this user's,
// only those whose program is gone and that no program holds, and only what a look puts there.
void removeLeftLooks();

} // namespace db
