/*
 * Builds a 2048-byte page of zeros, overwrites its start with the header, and writes it to path;
 * if the file cannot be opened, nothing is written and nothing is reported.
 */
#include "tests/support/accessfile.h"

#include <QByteArray>
#include <QFile>

void writeAccessFile(const QString& path, const QString& engine) {
    QByteArray page(2048, '\0');
    const QByteArray header = QByteArrayLiteral("\x00\x01\x00\x00") + "Standard " + engine.toLatin1() + " DB";
    page.replace(0, header.size(), header);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(page);
}
