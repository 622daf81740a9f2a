/*
 * Gives the benchmarks a prompter that reports messages on stderr, and a fresh database built from
 * the compiled-in schema inside a temporary folder.
 */
#include "bench/benchsupport.h"

#include "app/db/file/database.h"
#include "tools/schemaloader.h"

#include <QTemporaryDir>
#include <cstdio>

namespace bench {

ui::Answer QuietPrompter::ask(QWidget*, const ui::Message& message) {
    std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
    // question() compares the answer with Yes, so through this prompter every question reads as
    // No.
    return ui::Answer::Ok;
}

bool openNewDatabase(const QTemporaryDir& dir) {
    const QString path = dir.filePath("data_link.mdb");
    QString error;
    if (!tools::createDatabase(QStringLiteral(STOCKROOM_SCHEMA), path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    db::Database::open(path);
    return true;
}

} // namespace bench
