#pragma once

namespace engine {

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The frame a window manager draws around the client area, in pixels (all 0 when there is none).
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Where a window of the wanted client size goes on a display: shrunk (never grown) so that it and its
// borders fit the display's usable area (the desktop minus panels and docks), keeping the wanted aspect,
// and centred in that area. A usable area with no room gives the wanted size at the area's corner.
[[nodiscard]] WindowRect FitWindow(int wantedWidth, int wantedHeight, const WindowRect& usable,
                                   const WindowBorders& borders);

} // namespace engine
