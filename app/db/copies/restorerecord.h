#pragma once

#include "app/db/file/descriptor.h"

#include <QByteArray>
#include <QString>

namespace db {

// The record a restore keeps beside the database of the files it makes there, each name written onto the
// disk before its file is made and only while no file holds it: a start after the restore was killed
// removes those and nothing else, so that a clerk's file of a like name stays. Made in folder under a stem
// of its own (O_EXCL: no two restores share one) whose names no file holds; raises DbError when the folder
// refuses it. The record goes with the object; the files it names are the restore's to remove.
class RestoreRecord {
public:
    explicit RestoreRecord(const QString& folder);
    ~RestoreRecord();
    RestoreRecord(const RestoreRecord&) = delete;
    RestoreRecord& operator=(const RestoreRecord&) = delete;

    // The private copy of the chosen file, and the draft of the copy the restore keeps of the database.
    QString copy() const;
    QString draft() const;
    // Records name as the kept copy's before it takes it as a second link of the draft: a start after a kill
    // tells the draft by it, and never removes the name.
    void addLinked(const QString& name) { append(line("linked", name)); }
    // Records name as the kept copy's before an empty file takes it first, for a start after a kill to
    // remove while it is empty; and, when another file took it first, that it is not the restore's.
    void addKept(const QString& name) { append(line("kept", name)); }
    void dropKept(const QString& name) { append(line("taken", name)); }

private:
    QString path() const;
    static QByteArray line(const char* kind, const QString& name);
    // Written onto the disk before the file it names is made.
    void append(const QByteArray& lines);

    QString m_folder;
    QString m_stem;
    Descriptor m_file;
};

// True when path names a file of the form the restore names its own files beside the database with: a
// start after a killed restore removes the files of such names that the restore recorded.
bool isPrivateName(const QString& path);

// Removes what a killed restore left beside the database at database: what its records name as its own
// (its copy and the draft of the kept copy, with what SQLite kept beside them, each while a regular file of
// no other name than a kept copy's; a kept copy's name while an empty file still holds it), then each
// record; nothing else, whatever its name. A record, or a line of one, that a restore would not have written
// removes nothing, stays, and is said on the error output; a record whose files could not all go stays.
// Does nothing unless this program holds the database's lock alone, as otherwise another program's restore
// may be under way.
void removeRestoreLeftovers(const QString& database);

} // namespace db
