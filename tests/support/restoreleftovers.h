#pragma once

#include <QStringList>

// Makes in folder files a clerk might keep there whose names are like those a restore gives its own files,
// all to stay: names of the very form of a restore's private copy, with the journal and log SQLite would
// keep beside one, a hard link so named, a file named like a restore's record that is no record, and names
// that only look like them (a symbolic link and a folder of the form among them). Returns their names.
QStringList placeRestoreLeftovers(const QString& folder);

// What a restore killed on its way leaves beside the database: this executable, run again with
// "--killed-restore <database>" (killedRestore in its main), restores a file in WAL mode whose last
// transaction is in its log alone, and is killed once it has copied the file, with its log, beside the
// database. Returns the names it left there.
QStringList leaveKilledRestore(const QString& database);
// Whether this process was run so; killedRestore then restores and is killed, and never returns.
bool killedRestoreRequested(int argc, char* argv[]);
[[noreturn]] void killedRestore(int argc, char* argv[]);

// Every name in folder, folders, links and hidden files included, sorted.
QStringList folderEntries(const QString& folder);
