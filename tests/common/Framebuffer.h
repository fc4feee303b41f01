#pragma once

#include "engine/core/Vector3.h"

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <vector>

namespace window_test {

// One drawn frame as RGBA8, top row first: what the renderer reads back and what a screenshot PNG holds.
struct Framebuffer {
    struct Pixel {
        int r, g, b;
        [[nodiscard]] int Sum() const { return r + g + b; }
    };

    // x and y in pixels from the bottom-left, as cameras and UI rects measure them. Outside the frame the
    // pixel reads (-1, -1, -1), so a check on a wrong position fails instead of reading past the buffer.
    [[nodiscard]] Pixel At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {-1, -1, -1};
        const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // A screen point as Camera::WorldToScreenPoint gives it.
    [[nodiscard]] Pixel At(engine::Vector3 screen) const {
        return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A colour as a frame's pixels hold it, 0..255 a channel.
struct Rgb {
    int r, g, b;
};

// Every channel of the pixel within `tolerance` of the colour's.
[[nodiscard]] inline bool Near(Framebuffer::Pixel p, Rgb c, int tolerance) {
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

} // namespace window_test
