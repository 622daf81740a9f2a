#pragma once

#include <QString>
#include <array>

namespace db {
class RecordSet;
}

namespace login {

// The rights columns t1 … t29 of an operator's row.
inline constexpr int rightCount = 29;

// An operator's rights t1 … t29. A right is granted when its value, read as text and trimmed of
// blanks, is exactly "True".
class Rights {
public:
    static Rights fromCurrentRow(const db::RecordSet& operatorRow);
    static bool grants(const QString& storedValue);

    // column: 1 … 29
    bool granted(int column) const { return m_granted.at(column - 1); }
    void set(int column, bool granted) { m_granted.at(column - 1) = granted; }

private:
    std::array<bool, rightCount> m_granted{};
};

} // namespace login
