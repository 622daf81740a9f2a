/*
 * Collects the names of the files in one folder that were opened to write. An inotify descriptor,
 * set up at construction, queues a notice each time a file there is closed after writing. names()
 * drains those notices into m_closed, which keeps growing over the object's life. It then adds the
 * files this process still holds open in a writing mode, found through /proc/self/fd.
 */
#include "tests/support/writeopenings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// The canonical path is the form the /proc descriptor links resolve to, so the folder comparison
// in names() matches.
WriteOpenings::WriteOpenings(const QString& folder) : m_folder(QFileInfo(folder).canonicalFilePath()) {
    m_notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_notices >= 0)
        ::inotify_add_watch(m_notices, QFile::encodeName(m_folder).constData(), IN_CLOSE_WRITE);
}

WriteOpenings::~WriteOpenings() {
    if (m_notices >= 0)
        ::close(m_notices);
}

QStringList WriteOpenings::names() {
    alignas(inotify_event) char buffer[4096];
    // The descriptor is non-blocking, so read fails once the queue is empty and the loop stops; if
    // inotify_init1 failed, nothing is read.
    for (ssize_t got; m_notices >= 0 && (got = ::read(m_notices, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + got;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(at);
            if (notice->len > 0)
                m_closed << QFile::decodeName(notice->name);
            // Each event is a fixed header followed by len bytes of padded name, so the step
            // covers both.
            at += sizeof(inotify_event) + notice->len;
        }
    QStringList names = m_closed;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& descriptor : descriptors.entryList(QDir::Files | QDir::System)) {
        const QFileInfo file(QFileInfo(descriptors.filePath(descriptor)).symLinkTarget());
        const int flags = ::fcntl(descriptor.toInt(), F_GETFL);
        // The mode comes from the descriptor itself, so both O_WRONLY and O_RDWR count, whether or
        // not anything was written.
        if (file.absolutePath() == m_folder && flags >= 0 && (flags & O_ACCMODE) != O_RDONLY)
            names << file.fileName();
    }
    names.sort();
    names.removeDuplicates();
    return names;
}
