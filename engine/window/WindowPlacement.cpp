/*
 * Shrinks a wanted window size to the room left inside the borders, keeping its aspect, and
 * centres it there.
 */
#include "engine/window/WindowPlacement.h"

#include <algorithm>

namespace engine {

WindowRect FitWindow(int wantedWidth, int wantedHeight, const WindowRect& usable, const WindowBorders& borders) {
    const int roomW = usable.width - borders.left - borders.right;
    const int roomH = usable.height - borders.top - borders.bottom;
    if (wantedWidth < 1 || wantedHeight < 1 || roomW < 1 || roomH < 1)
        return {usable.x + borders.left, usable.y + borders.top, std::max(1, wantedWidth), std::max(1, wantedHeight)};
    int width = wantedWidth;
    int height = wantedHeight;
    // Integer arithmetic, so the shrunk size keeps the aspect to the pixel and never overshoots the room.
    if (width > roomW) {
        height = static_cast<int>(static_cast<long long>(height) * roomW / width);
        width = roomW;
    }
    if (height > roomH) {
        // Starts from the wanted size again, so the width step's rounding is not compounded.
        // Without borders, 540x960 in 1366x728 becomes 409x728 at x offset 478.
        width = static_cast<int>(static_cast<long long>(wantedWidth) * roomH / wantedHeight);
        height = roomH;
    }
    width = std::max(1, width);
    height = std::max(1, height);
    return {usable.x + borders.left + (roomW - width) / 2, usable.y + borders.top + (roomH - height) / 2, width,
            height};
}

} // namespace engine
