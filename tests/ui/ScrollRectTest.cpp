/*
 * Drives a ScrollRect with simulated drags and checks where its content ends up. Drag feeds
 * pointer events into the world one frame at a time, and the tests then read the content's
 * anchored position, in which y grows as the content moves up. The fixture starts clamped and
 * without inertia, so a test has to switch on gliding or another movement type itself.
 */
#include "EventFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace engine;

// A 200 x 200 viewport at pixels (0..200, 0..200) over a 200 x 1000 content pinned to its top.
struct ScrollRectTest : EventFixture {
    // Members are built in the order declared: the content needs the view as its parent, and the
    // scroll rect sits on the view's object.
    Image& view = MakeImage("View", root, {0, 0}, {200, 200});
    RectTransform& content = MakeRect("Content", &view.rectTransform(), {200, 1000});
    ScrollRect* scroll = view.gameObject().AddComponent<ScrollRect>();

    ScrollRectTest() {
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        content.SetAnchoredPosition({0, 0});
        scroll->SetContent(&content);
        scroll->SetMovementType(ScrollRect::MovementType::Clamped);
        scroll->SetInertia(false);
    }

    void Drag(Vector2 from, Vector2 to, int steps) {
        pointer.Press(from);
        world.StepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            // A frame follows each move, so the drag arrives as equal parts; with 4 steps a pull
            // of 100 pixels comes as four of 25. The last step lands exactly on the target.
            pointer.MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            world.StepFrames(1);
        }
        pointer.Release();
        world.StepFrames(1);
    }
};

TEST_F(ScrollRectTest, DraggingMovesContentOnEnabledAxesAndClampsAtTheEdges) {
    Drag({100, 50}, {150, 150}, 4);
    EXPECT_TRUE(PointIs(content.anchoredPosition(), {0, 100})); // horizontal has no room to move
    // The content can travel 1000 - 200 = 800, and 1 means the top, so 100 gives 0.875.
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f - 100.0f / 800.0f, 1e-4f);

    // These five drags ask for 140 + 4 * 180 = 860 on top of the 100 already scrolled, well beyond
    // the limit of 800.
    Drag({100, 50}, {100, 190}, 4);
    Drag({100, 10}, {100, 190}, 4);
    Drag({100, 10}, {100, 190}, 4);
    Drag({100, 10}, {100, 190}, 4);
    Drag({100, 10}, {100, 190}, 4);
    EXPECT_TRUE(PointIs(content.anchoredPosition(), {0, 800})); // the bottom edge stops it
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 1e-4f);

    scroll->SetVertical(false); // dragging switched off: nothing moves
    Drag({100, 190}, {100, 10}, 4);
    EXPECT_TRUE(PointIs(content.anchoredPosition(), {0, 800}));
}

TEST_F(ScrollRectTest, InertiaGlidesOnUnscaledTimeAndSlowsDown) {
    scroll->SetInertia(true);
    // With scaled time stopped, a glide can only advance on unscaled time.
    Time::SetTimeScale(0.0f);
    Drag({100, 20}, {100, 120}, 5);
    const float released = content.anchoredPosition().y;
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 100.0f);
    world.StepFrames(10);
    const float later = content.anchoredPosition().y;
    EXPECT_GT(later, released);
    EXPECT_LT(scroll->velocity().y, speed);
    world.StepFrames(600);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content.anchoredPosition().y, 800.0f);
    // The scale is set by a static call and not on this world, so it is put back; EXPECT carries
    // on after a failure, so this line is still reached.
    Time::SetTimeScale(1.0f);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndUnrestrictedStaysPut) {
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    Drag({100, 150}, {100, 50}, 4); // pulled down past the top
    EXPECT_LT(content.anchoredPosition().y, 0.0f);
    EXPECT_GT(content.anchoredPosition().y, -100.0f); // rubber-banded, less than the pull
    world.StepFrames(120);
    EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 0.5f);

    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    content.SetAnchoredPosition({0, -300});
    world.StepFrames(30);
    EXPECT_TRUE(PointIs(content.anchoredPosition(), {0, -300}));
}

} // namespace
