#pragma once

#include <QStringList>

// What a restore killed while it copied the chosen file leaves beside the database, all to be removed:
// its private copy and the files SQLite keeps beside that, one of them with no copy left.
extern const QStringList restoreLeftovers;

// Makes in folder the files restoreLeftovers names, and files that only look like them and are to stay
// (names a person might give a copy, a link and a folder of the copy's name); returns the names of these.
QStringList placeRestoreLeftovers(const QString& folder);

// Every name in folder, folders, links and hidden files included, sorted.
QStringList folderEntries(const QString& folder);
