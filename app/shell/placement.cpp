/*
 * Keeps the frame the main window last published in one file-level value and turns it into
 * geometry. It computes the main window's work area from the window's size, and a function
 * window's rectangle over that area. The rectangle is converted to pixels when a window is placed.
 */
#include "app/shell/placement.h"

#include "app/ui/twips.h"

#include <QWidget>

namespace shell {
namespace {
Frame g_frame;
}

// Example in twips: a 15360 by 11520 window with a 600 toolbar and a 2000 side bar gives top 1030,
// height 9320, left 2004 and width 13160.
TwipRect layoutWorkArea(double windowWidth, double windowHeight, double toolbarHeight, double sideBarWidth) {
    TwipRect area;
    area.top = float(toolbarHeight * 1.7 + 10);
    area.height = float(windowHeight - 3 * toolbarHeight - 400);
    area.left = float(sideBarWidth + 4);
    area.width = float(windowWidth - sideBarWidth - 200);
    return area;
}

TwipRect placedGeometry(const Frame& frame, Placement placement) {
    const TwipRect& area = frame.workArea;
    if (placement == Placement::Operators)
        return {area.left + 30, area.top + 300, area.width - 60, area.height - 400};
    // A standard window takes its top from the toolbar height rather than the area's top: a
    // 600-twip toolbar puts it at 1450.
    return {area.left + 15, float(2.5 * frame.toolbarHeight - 50), area.width - 30, area.height - 300};
}

void setCurrentFrame(const Frame& frame) {
    g_frame = frame;
}

const Frame& currentFrame() {
    return g_frame;
}

void place(QWidget* window, Placement placement) {
    if (g_frame.workArea.width <= 0 || g_frame.workArea.height <= 0)
        return; // no main window laid out yet: the window keeps its own geometry
    const TwipRect rect = placedGeometry(g_frame, placement);
    // The twip offsets are converted to pixels and added to the main window's screen origin.
    window->move(g_frame.origin + QPoint(ui::toPixels(rect.left), ui::toPixels(rect.top)));
    window->resize(ui::toPixels(rect.width), ui::toPixels(rect.height));
}

} // namespace shell
