/*
 * Checks exact results of the colour and rectangle value types. The tests share no state, and the
 * inputs sit on boundaries: alpha above one, interpolation past the end, byte rounding, half-open
 * edges and negative sizes.
 */
#include "engine/core/Color32.h"
#include "engine/core/Rect.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::Vector2;

TEST(Color, DefaultsAndNamedColours) {
    EXPECT_EQ(Color(), Color::Black());
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color::Clear().a, 0.0f);
    EXPECT_NE(Color::Yellow(), Color(1, 1, 0));
    // Addition does not clamp: both colours are opaque, so alpha becomes 1 + 1 = 2.
    EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::White() * Color::Cyan(), Color::Cyan());
    EXPECT_EQ(Color::White() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color::Gray());
    // The factor 4 is held to 1, so the result stops at white.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 4.0f), Color::White());
    EXPECT_EQ(Color::Red().WithAlpha(0.25f), Color(1, 0, 0, 0.25f));
}

TEST(Color, Color32ConversionsClampAndRound) {
    // Channels are clamped, then rounded: 0.5 * 255 = 127.5 gives 128, and alpha 2.0 gives 255.
    EXPECT_EQ(Color32::FromColor(Color(1, 0, 0.5f, 2.0f)), Color32(255, 0, 128, 255));
    EXPECT_EQ(Color32::FromColor(Color(-1, 0.2f, 1.0f / 255.0f, 0)), Color32(0, 51, 1, 0));
    for (int value : {0, 1, 127, 128, 200, 255}) {
        auto byte = static_cast<uint8_t>(value);
        Color32 c(byte, byte, byte, byte);
        EXPECT_EQ(Color32::FromColor(c.ToColor()), c) << value;
    }
    EXPECT_EQ(Color32(255, 0, 0, 255).ToColor(), Color::Red());
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 255), 0.5f), Color32(128, 50, 5, 128));
}

TEST(Rect, EdgesAndAccessors) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.size(), Vector2(30, 40));
    EXPECT_EQ(r.position(), Vector2(10, 20));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    // Moving the left edge keeps the right one at 40, so the width grows from 30 to 40.
    r.SetXMin(0);
    EXPECT_EQ(r, Rect(0, 20, 40, 40));
    r.SetCenter(Vector2(0, 0));
    EXPECT_EQ(r, Rect(-20, -20, 40, 40));
}

TEST(Rect, ContainsIsHalfOpenAndOverlapsNeedsInterior) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(Vector2(0, 0)));
    EXPECT_TRUE(r.Contains(Vector2(9.99f, 5)));
    EXPECT_FALSE(r.Contains(Vector2(10, 5)));
    EXPECT_FALSE(r.Contains(Vector2(-0.01f, 5)));
    // A negative size covers the same 0 to 10 square, but it counts only when the extra argument
    // is true.
    Rect inverted(10, 10, -10, -10);
    EXPECT_FALSE(inverted.Contains(Vector2(5, 5)));
    EXPECT_TRUE(inverted.Contains(Vector2(5, 5), true));

    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(r.Overlaps(inverted));
    EXPECT_TRUE(r.Overlaps(inverted, true));
}

} // namespace
