#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// An axis-aligned 2D rectangle: (x, y) is the minimum corner, width and height may be negative.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    [[nodiscard]] static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    [[nodiscard]] constexpr float xMin() const { return x; }
    [[nodiscard]] constexpr float yMin() const { return y; }
    [[nodiscard]] constexpr float xMax() const { return x + width; }
    [[nodiscard]] constexpr float yMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 min() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 max() const { return {xMax(), yMax()}; }
    [[nodiscard]] constexpr Vector2 position() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }

    // The setters of the minimum and maximum edges keep the opposite edge where it was.
    constexpr void SetXMin(float value) {
        width += x - value;
        x = value;
    }
    constexpr void SetYMin(float value) {
        height += y - value;
        y = value;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    constexpr void SetSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }
    constexpr void SetCenter(Vector2 value) {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }

    // Minimum edges inclusive, maximum edges exclusive, so tiled rects never both contain a point.
    // A rect with a negative width or height contains nothing unless allowInverse.
    [[nodiscard]] bool Contains(Vector2 point, bool allowInverse = false) const;
    // True when the interiors intersect (touching edges do not count).
    [[nodiscard]] bool Overlaps(Rect other, bool allowInverse = false) const;
};

[[nodiscard]] constexpr bool operator==(Rect a, Rect b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
[[nodiscard]] constexpr bool operator!=(Rect a, Rect b) {
    return !(a == b);
}

} // namespace engine
