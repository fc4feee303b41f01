/*
 * Runs FitWindow over a table of screens and checks the results against exact pixel numbers. Rows
 * with a usable width must also keep the window and its borders inside the usable area, at the
 * wanted aspect. A new situation needs only a new row.
 */
#include "engine/window/WindowPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::FitWindow;
using engine::WindowBorders;
using engine::WindowRect;

struct Case {
    const char* name;
    int wantedW, wantedH;
    WindowRect usable;
    WindowBorders borders;
    // The content area without its borders: in the panel row y is 32 + 28 = 60 and the height 688
    // - 28 - 2 = 658.
    WindowRect expected;
};

TEST(FitWindow, ShrinksToTheUsableAreaAtTheWantedAspectAndCentresInIt) {
    const std::vector<Case> cases = {
        {"fits as it is", 540, 960, {0, 0, 1920, 1080}, {}, {690, 60, 540, 960}},
        {"a 720-pixel screen: the phone shape at its height", 540, 960, {0, 0, 1280, 720}, {}, {437, 0, 405, 720}},
        {"a panel at the top and a title bar", 540, 960, {0, 32, 1280, 688}, {28, 2, 2, 2}, {455, 60, 370, 658}},
        {"a narrow screen: limited by the width", 540, 960, {0, 0, 400, 2000}, {}, {0, 644, 400, 711}},
        {"a second display to the right", 540, 960, {1920, 0, 1280, 720}, {}, {2357, 0, 405, 720}},
        {"landscape wanted, portrait screen", 1280, 720, {0, 0, 720, 1280}, {}, {0, 437, 720, 405}},
        {"no room at all", 540, 960, {0, 0, 0, 0}, {}, {0, 0, 540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowRect got = FitWindow(c.wantedW, c.wantedH, c.usable, c.borders);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
        // The row without room expects the wanted size at the origin, which cannot lie inside an
        // empty area.
        if (c.usable.width > 0) {
            EXPECT_GE(got.x - c.borders.left, c.usable.x) << "frame inside on the left";
            EXPECT_GE(got.y - c.borders.top, c.usable.y) << "and at the top";
            EXPECT_LE(got.x + got.width + c.borders.right, c.usable.x + c.usable.width);
            EXPECT_LE(got.y + got.height + c.borders.bottom, c.usable.y + c.usable.height);
            // Whole pixels bend the ratio slightly: 370 / 658 is 0.5623 against 0.5625.
            EXPECT_NEAR(static_cast<double>(got.width) / got.height, static_cast<double>(c.wantedW) / c.wantedH, 0.01);
        }
    }
}

} // namespace
