#pragma once

#include <QStringList>

// For the object's lifetime, the first time the program asks after a name of the form of a restore's private
// copy beside a database (data_link.mdb.恢复中. and six letters or digits), a clerk's empty files take names
// beside it that a restore of that stem would use (the copy's rollback journal and the log of the draft of
// its kept copy) before the answer: as if they had been there, a restore that drew the stem finds them. The
// test executable's own definition of fstatat stands in for the C library's, for every library it links;
// outside such an object, or once the files are made, it calls on to the system.
class FirstStemTaken {
public:
    FirstStemTaken();
    ~FirstStemTaken();
    FirstStemTaken(const FirstStemTaken&) = delete;
    FirstStemTaken& operator=(const FirstStemTaken&) = delete;

    // The names of the files made, relative to the copy's name ("-journal", ".恢复前-wal").
    static QStringList suffixes();
};
