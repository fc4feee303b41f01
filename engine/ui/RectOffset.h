#pragma once

namespace engine {

template <typename T>
class FieldRegistry;

// Padding inside a rect, in UI units; top is measured down from the upper edge.
struct RectOffset {
    static void RegisterFields(FieldRegistry<RectOffset>& r);

    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    [[nodiscard]] constexpr int horizontal() const { return left + right; }
    [[nodiscard]] constexpr int vertical() const { return top + bottom; }
    [[nodiscard]] constexpr bool operator==(const RectOffset&) const = default;
};

} // namespace engine
