#pragma once

#include "app/db/file/descriptor.h"
#include "app/db/file/fileidentity.h"
#include "app/db/file/sqlitenames.h"

#include <QString>
#include <optional>

namespace db {

// The name a copy of the database goes to, resolved once as the copy begins (sqlitePath), with the folder it
// lies in held open: every step of the copy works on these, never on the name given again. A link at the name
// given leads the copy to the file it names, and stays a link.
class CopyTarget {
public:
    // Raises RefusedCopyTarget for a name holding a NUL (the system reads a name only up to it), links in a
    // loop, or a name of the restore's own files (isPrivateName); DbError when the name is longer than SQLite
    // opens, or its own part leaves no room for the copy's temporary name or journal, or its folder cannot be
    // opened.
    explicit CopyTarget(const QString& given);

    // The name as the operator gave it, which the messages name; the full name SQLite is handed; that name's
    // own part, in the folder held open.
    const QString& given() const { return m_given; }
    const QString& file() const { return m_file; }
    const QString& name() const { return m_name; }
    QString folderPath() const;
    int folder() const { return m_folder.get(); }

    // What lies at the name, opened once; a link put there since the name was resolved is not followed
    // (ELOOP). Raises RefusedCopyTarget for a folder, a pipe or a device.
    OpenedFile open() const;
    // What lies at the names of the journal and the log beside the name, in the folder held open.
    QList<SqliteLog> logsBeside() const;
    // Raises RefusedCopyTarget when found, what lies at the name (none when nothing does), or the name itself
    // is the open database or a file SQLite keeps beside it (its journal, log, or the log's index: a name of
    // theirs in the database's folder, compared without regard to case, whether or not such a file exists
    // now), or the program's own file. A copy written there would destroy the database, or the journal it is
    // rolled back with, or leave the program unable to start.
    void refuseProtected(const std::optional<FileIdentity>& found) const;

private:
    bool isDatabaseFile(const std::optional<FileIdentity>& found) const;

    QString m_given;
    QString m_file;
    QString m_name;
    Descriptor m_folder;
};

} // namespace db
