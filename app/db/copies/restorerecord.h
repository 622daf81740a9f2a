#pragma once

#include "app/db/copies/descriptor.h"

#include <QByteArray>
#include <QString>

namespace db {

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

// Removes what a restore that was killed left beside the database at database: the files it recorded as
// its own (its private copy and the draft of the kept copy, named by the record's own stem, the files
// SQLite kept beside them, and a name of a kept copy's form, isKeptCopyName, still held by an empty file),
// each only while it is a regular file of one name and never the database nor a file SQLite keeps beside
// it, and then its record; nothing else, whatever its name. A record holding a line a restore does not
// write (made or changed by hand) is said on the error output and stays, and nothing is removed by that
// line; a file of a record's name that cannot be read as one (not beginning with its heading, larger than
// a restore writes one, not a regular file of one name) removes nothing, stays, and is said the same way.
// Only while this program holds the database's lock alone; a restore does it first.
void removeRestoreLeftovers(const QString& database);

} // namespace db
