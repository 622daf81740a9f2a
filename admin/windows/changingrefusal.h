#pragma once

#include <QString>

class QWidget;

namespace shell {
class WindowRegistry;
}

namespace admin {

// Whether an action that copies, replaces or rewrites the database must wait because a window is in the
// middle of a change: its rows are half written (a document's lines stand before their header, a document
// being edited is out of the stock totals). When one is, the operator is told, the action's own words
// completing the message, and true is returned.
bool refusedWhileChanging(QWidget* parent, const shell::WindowRegistry& registry, const QString& action);

} // namespace admin
