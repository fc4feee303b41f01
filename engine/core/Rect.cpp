/*
 * Point and overlap tests for rectangles, which on request first turn negative sizes into the
 * equivalent positive ones.
 */
#include "engine/core/Rect.h"

namespace engine {

namespace {

// The same rectangle with width and height made non-negative.
Rect Ordered(Rect r) {
    // The corner moves before the sign flips: x = 5 with width -3 becomes x = 2 with width 3,
    // covering the same span.
    if (r.width < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

} // namespace

bool Rect::Contains(Vector2 point, bool allowInverse) const {
    Rect r = allowInverse ? Ordered(*this) : *this;
    return point.x >= r.xMin() && point.x < r.xMax() && point.y >= r.yMin() && point.y < r.yMax();
}

bool Rect::Overlaps(Rect other, bool allowInverse) const {
    Rect self = allowInverse ? Ordered(*this) : *this;
    if (allowInverse)
        other = Ordered(other);
    return other.xMax() > self.xMin() && other.xMin() < self.xMax() && other.yMax() > self.yMin() &&
           other.yMin() < self.yMax();
}

} // namespace engine
