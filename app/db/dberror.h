#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database, carrying the description the database gave. The data layer raises it and
// never swallows it; each window decides what the operator sees.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

} // namespace db
