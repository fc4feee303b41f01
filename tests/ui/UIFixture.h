/*
 * Provides the base fixture for UI tests, along with comparisons and printers for rectangles and
 * points. UIFixture owns a world with a stepped clock and a fixed screen size, so results do not
 * hang on real time or a real window. Its helpers build on each other: MakeCanvas and MakePanel
 * both go through MakeRect. RectIs and PointIs return assertion results, so a failed EXPECT_TRUE
 * shows both values.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
// GoogleTest finds PrintTo by argument-dependent lookup, so the printers must stay in the
// namespace of the types they print.
inline void PrintTo(Rect r, std::ostream* os) {
    *os << "Rect(x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << ")";
}
inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
} // namespace engine

// Rects compared to a few ulps: layout figures here are exact sums of small numbers.
inline ::testing::AssertionResult RectIs(engine::Rect actual, engine::Rect expected, float tolerance = 1e-3f) {
    // The tolerance is absolute and applies to each number by itself: by default 130.0005 passes
    // for 130, while 130.002 does not.
    auto near = [&](float a, float b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.x, expected.x) && near(actual.y, expected.y) && near(actual.width, expected.width) &&
        near(actual.height, expected.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Rect(x " << actual.x << ", y " << actual.y << ", w " << actual.width
                                         << ", h " << actual.height << ") is not Rect(x " << expected.x << ", y "
                                         << expected.y << ", w " << expected.width << ", h " << expected.height
                                         << ")";
}

inline ::testing::AssertionResult PointIs(engine::Vector2 actual, engine::Vector2 expected, float tolerance = 1e-3f) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// A world with a stepped clock, a 1000 x 500 screen and helpers that make UI objects.
struct UIFixture : ::testing::Test {
    // Must stay declared before ui, whose initializer uses it.
    engine::World world;
    engine::UISystem& ui = engine::UISystem::Of(world);

    UIFixture() {
        world.UseSteppedClock();
        ui.SetScreenSize({1000.0f, 500.0f});
    }

    engine::RectTransform& MakeRect(const std::string& name, engine::RectTransform* parent,
                                    engine::Vector2 size = {100.0f, 100.0f}) {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name);
        auto& rt = static_cast<engine::RectTransform&>(go->transform());
        // Passing false keeps the local placement, so the new rect sits relative to its parent
        // wherever that parent is.
        if (parent)
            rt.SetParent(parent, false);
        // The delta equals the size only while both anchors coincide. If a test later spreads them
        // over a parent 200 wide, a delta of 100 makes the rect 300 wide.
        rt.SetSizeDelta(size);
        return rt;
    }

    engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::RectTransform& rt = MakeRect(name, nullptr);
        auto* canvas = rt.gameObject().AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return *canvas;
    }

    // A rect of `size` centred in `parent` (anchors and pivot at the middle).
    engine::RectTransform& MakePanel(const std::string& name, engine::RectTransform& parent, engine::Vector2 size) {
        return MakeRect(name, &parent, size);
    }

    // Rect of `child` in `parent`'s local space (both unrotated, unscaled).
    static engine::Rect RectInParent(const engine::RectTransform& child) {
        // The rect is relative to the child's own pivot, and the local position says where that
        // pivot lies in the parent. A pivot at (-90, 190) and a rect starting at (0, -30) give
        // (-90, 160).
        const engine::Vector3 p = child.localPosition();
        const engine::Rect r = child.rect();
        return {r.x + p.x, r.y + p.y, r.width, r.height};
    }
};
