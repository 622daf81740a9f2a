#include "tests/support/restoreleftovers.h"

#include <QDir>
#include <QFile>

const QStringList restoreLeftovers{
    QStringLiteral("data_link.mdb.恢复中.Ab12Cd"),
    QStringLiteral("data_link.mdb.恢复中.Ab12Cd-journal"),
    QStringLiteral("data_link.mdb.恢复中.Ab12Cd-wal"),
    QStringLiteral("data_link.mdb.恢复中.Ab12Cd-shm"),
    QStringLiteral("data_link.mdb.恢复中.zz90XY-wal"),
    QStringLiteral("data_link.mdb.恢复中.Ab12Cd.Ef34Gh"),
    QStringLiteral("data_link.mdb.恢复中.Ab12Cd.Ef34Gh-journal"),
};

QStringList placeRestoreLeftovers(const QString& folder) {
    const QDir dir(folder);
    const QStringList lookAlikes{
        QStringLiteral("data_link.mdb.backup"), QStringLiteral("data_link.mdb.恢复中.Ab12Cd.mdb"),
        QStringLiteral("data_link.mdb.恢复中.Ab12C"), QStringLiteral("data_link.mdb.恢复中.Ab12Cd.Ef34G"),
        QStringLiteral("other.mdb.恢复中.Ab12Cd")};
    for (const QString& name : restoreLeftovers + lookAlikes) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("SQLite format 3").append('\0').repeated(100));
    }
    const QString link = QStringLiteral("data_link.mdb.恢复中.Link01");
    const QString folderOfTheName = QStringLiteral("data_link.mdb.恢复中.Fold01");
    QFile::link(dir.filePath(lookAlikes.first()), dir.filePath(link));
    dir.mkdir(folderOfTheName);
    return lookAlikes + QStringList{link, folderOfTheName};
}

QStringList folderEntries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
