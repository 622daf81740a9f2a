#pragma once

#include "app/bands/band.h"

#include <QString>
#include <span>

namespace bands {
class ActiveBar;
}

namespace shell {

// What a click on a tool does.
enum class Command { None, OpenWindow, ExitQuestion, Welcome };

struct BandEntry {
    const char* name;
    bands::BandKind kind;
    const char* caption;
    const char* parent; // the band a child band belongs to, or nullptr
};

// One tool of the main window: where it sits, what it shows, the right (column tN of hn_pass) that
// keeps it on (0: always on), and what it does; target is the window it opens or the pop-up it shows.
struct ToolEntry {
    const char* name;
    const char* band;
    bands::ToolKind kind;
    const char* caption;
    int right;
    Command command;
    const char* target;
};

// The rights that govern no tool.
inline constexpr int deleteRight = 26;
inline constexpr int modifyRight = 27;

// Every tool, band by band, in the order each band shows them.
std::span<const ToolEntry> toolTable();
// Exact and case-sensitive; nullptr for a name that is no tool.
const ToolEntry* findTool(const QString& name);
const BandEntry* findBand(const QString& name);

// Fills bar with the bands and tools of the tables.
void buildBands(bands::ActiveBar& bar);
// The tool of an entry reached along its band path (Band6 › ChildBand1 › Tool44).
bands::Tool* lookUp(const bands::ActiveBar& bar, const ToolEntry& entry);

} // namespace shell
