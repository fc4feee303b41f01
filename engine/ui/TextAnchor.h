#pragma once

namespace engine {

// Where content sits inside a rect: rows top to bottom, columns left to right (index % 3 is the column,
// index / 3 the row), as layout groups and text use it.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0, 0.5 or 1 along the axis (0 = horizontal: left to right; 1 = vertical: top to bottom).
[[nodiscard]] constexpr float AlignmentOnAxis(TextAnchor anchor, int axis) {
    const int value = static_cast<int>(anchor);
    return axis == 0 ? static_cast<float>(value % 3) * 0.5f : static_cast<float>(value / 3) * 0.5f;
}

} // namespace engine
