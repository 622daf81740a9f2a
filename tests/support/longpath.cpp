/*
 * Builds a path of an exact byte length in the file system's encoding. It adds folders of 200
 * bytes each until the remaining room fits one last name of "n" letters followed by ending.
 */
#include "tests/support/longpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString pathOfLength(const QString& folder, int bytes, const QString& ending) {
    QString path = QDir(folder).absolutePath();
    const auto room = [&] { return bytes - int(QFile::encodeName(path).size()) - 1; };
    // The last name keeps at least its ending and a letter before it.
    while (room() > 200 + int(QFile::encodeName(ending).size()) + 1) {
        // Each folder name is 199 'd' letters and one digit taken from the path's current length,
        // 200 bytes in all.
        path += u'/' + QString(200 - 1, u'd') + QString::number(path.size() % 10);
        if (!QDir().mkpath(path))
            return {};
    }
    const int rest = room() - int(QFile::encodeName(ending).size());
    if (rest < 1)
        return {};
    path += u'/' + QString(rest, u'n') + ending;
    return QDir().mkpath(QFileInfo(path).path()) ? path : QString();
}
