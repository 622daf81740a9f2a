// mkdb SCHEMA TARGET: supplies a new database file; an existing one is left untouched.
#include "tools/schemaloader.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdb SCHEMA TARGET\n");
        return 2;
    }
    // A link that leads nowhere counts as a file there: nothing is written where it leads.
    const QFileInfo target(QString::fromLocal8Bit(argv[2]));
    if (target.exists() || target.isSymLink())
        return 0;
    QString error;
    if (!tools::createDatabase(QString::fromLocal8Bit(argv[1]), target.filePath(), &error)) {
        std::fprintf(stderr, "mkdb: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
