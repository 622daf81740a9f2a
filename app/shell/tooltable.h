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

// One band of the main window: its name, what it is, its caption and where it belongs.
struct BandDesign {
    const char* name;
    bands::BandKind kind;
    const char* caption;
    const char* parent; // the band a child band belongs to, or nullptr
};

// One tool of the main window: where it sits, what it shows, the right (column tN of hn_pass) that
// keeps it on (0: always on), and what it does; target is the window it opens or the pop-up it shows.
struct ToolDesign {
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
std::span<const ToolDesign> toolTable();
// Exact and case-sensitive; nullptr for a name that is no tool.
const ToolDesign* findTool(const QString& name);
const BandDesign* findBand(const QString& name);

// Fills bar with the bands and tools of the tables.
void buildBands(bands::ActiveBar& bar);
// The tool of a design reached along its band path (Band6 › ChildBand1 › Tool44).
bands::Tool* lookUp(const bands::ActiveBar& bar, const ToolDesign& design);

} // namespace shell
