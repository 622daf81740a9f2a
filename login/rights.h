#pragma once

#include <QString>
#include <array>

namespace app {
struct AppContext;
}
namespace bands {
class ActiveBar;
}
namespace db {
class RecordSet;
}

namespace login {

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
    std::array<bool, 29> m_granted{};
};

// Switches off every tool whose right is not granted (never switches one on) and sets the delete and
// modify flags from t26 and t27.
void applyRights(const Rights& rights, bands::ActiveBar& bar, app::AppContext& context);

} // namespace login
