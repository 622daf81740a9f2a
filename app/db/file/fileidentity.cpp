#include "app/db/file/fileidentity.h"

#include <QFile>

namespace db {

std::optional<FileIdentity> fileIdentityAt(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity::of(status);
}

} // namespace db
