#pragma once

#include <QString>
#include <QStringList>

// The files of a folder that this or any process opened to write while the object lived: those closed
// again since (the system's notice of a file closed after writing), and those this process still holds
// open to write (its open descriptors' modes), whether or not a byte was written.
class WriteOpenings {
public:
    explicit WriteOpenings(const QString& folder);
    ~WriteOpenings();
    WriteOpenings(const WriteOpenings&) = delete;
    WriteOpenings& operator=(const WriteOpenings&) = delete;

    // The names, sorted, each once.
    QStringList names();

private:
    QString m_folder;
    int m_notices = -1;
    QStringList m_closed;
};
