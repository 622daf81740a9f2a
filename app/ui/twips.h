#pragma once

#include <cmath>

namespace ui {

// Positions and sizes of the stock room's windows are kept in twips, at 15 to the pixel.
inline constexpr int twipsPerPixel = 15;

inline int toPixels(double twips) {
    return int(std::lround(twips / twipsPerPixel));
}
inline double toTwips(int pixels) {
    return double(pixels) * twipsPerPixel;
}

} // namespace ui
