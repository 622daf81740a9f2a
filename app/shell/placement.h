#pragma once

#include <QPoint>

class QWidget;

namespace shell {

// A rectangle in twips, kept in single precision as the layout has always stored it.
struct TwipRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool operator==(const TwipRect&) const = default;
};

// What the main window offers the windows that place themselves: its work area as last laid out, the
// toolbar band's height, and where on the screen the main window stands (pixels).
struct Frame {
    TwipRect workArea;
    float toolbarHeight = 0;
    QPoint origin;
};

enum class Placement {
    Standard, // every placed function window
    Operators // the operators and rights window, which sits a little further in
};

// The main window's work area for a window of the given size, toolbar height and side-bar width.
TwipRect layoutWorkArea(double windowWidth, double windowHeight, double toolbarHeight, double sideBarWidth);
// Where a function window goes over the work area.
TwipRect placedGeometry(const Frame& frame, Placement placement);

// The main window publishes its frame at every layout; windows read it when they load.
void setCurrentFrame(const Frame& frame);
const Frame& currentFrame();
// Moves and sizes window over the current work area.
void place(QWidget* window, Placement placement = Placement::Standard);

} // namespace shell
