// A steady UI frame (pointer moving over widgets, layout settled, canvases drawn) allocates nothing.
#include "tests/common/CountingAllocator.h"

#include "EventFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

struct UIFrameAllocation : EventFixture {};

TEST_F(UIFrameAllocation, SteadyFramesWithAMovingPointerAllocateNothing) {
    // With a render system in the world, drawing the canvases is part of the frames counted below;
    // the null device stands in for a real one.
    world.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
    RectTransform& list = MakeRect("List", &root, {400, 400});
    list.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.8f);
    auto* group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    // Ten rows of 30 leave 100 of the list's 400 free, which forced expansion would spread over
    // the rows.
    group->SetChildForceExpandHeight(false);
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        RectTransform& row = MakeRect("Row", &list, {100, 30});
        row.gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(30);
        row.gameObject().AddComponent<Image>();
        row.gameObject().AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
        Text* label = MakeRect("Label", &row, {100, 30}).gameObject().AddComponent<Text>();
        label->SetText("Row " + std::to_string(i));
        label->SetRaycastTarget(false);
    }
    // Warm up: layout, glyphs, buffers, hover lists, one fade per button state.
    for (int i = 0; i < 3; ++i) {
        // The warm-up takes the same 40 pointer positions as the counted sweep, so whatever a
        // position sets up for the first time is already there.
        for (int y = 0; y < 400; y += 10) {
            pointer.MoveTo({500, 50.0f + static_cast<float>(y)}, -1);
            world.StepFrames(1);
        }
    }
    // The one click of the test. Its frames run before counting starts, and the final check on
    // clicks shows that the pointer does reach the rows.
    pointer.Tap({500, 240});
    world.StepFrames(30);

    counting_allocator::Scope scope;
    for (int y = 0; y < 400; y += 10) {
        pointer.MoveTo({500, 50.0f + static_cast<float>(y)}, -1);
        world.StepFrames(1);
    }
    // The count is taken before the expectations run, so anything they allocate stays out of it.
    const long allocations = scope.Stop();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(clicks, 1);
}

// Handles clicks with a bare counter, so the handler adds no allocation of its own to the counted
// frames.
struct ClickCounter : Component, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Window events pile up behind a slow frame; the frame that reads them keeps every press and release in
// buffers it reuses.
TEST_F(UIFrameAllocation, FramesFullOfClicksAllocateNothing) {
    InputSystem& input = world.AddSystem<InputSystem>();
    auto* left = MakeImage("Left", root, {100, 100}, {100, 100}).gameObject().AddComponent<ClickCounter>();
    auto* right = MakeImage("Right", root, {300, 100}, {100, 100}).gameObject().AddComponent<ClickCounter>();
    auto post = [&](InputEvent::Type type, Vector2 at, int finger = 0) {
        InputEvent e;
        e.type = type;
        e.position = at;
        e.fingerId = finger;
        input.Post(e);
    };
    // Posts 31 events before stepping a single frame: six rounds alternating between the two
    // images, each with one mouse click and one touch tap, so 12 clicks a burst. Every tap in a
    // burst has its own finger id, 1 to 6. The last move leaves both images, so the next burst has
    // to enter them again.
    auto burst = [&] {
        for (int i = 0; i < 6; ++i) {
            const Vector2 at = i % 2 ? Vector2{350, 150} : Vector2{150, 150};
            post(InputEvent::Type::MouseMove, at);
            post(InputEvent::Type::MouseDown, at);
            post(InputEvent::Type::MouseUp, at);
            post(InputEvent::Type::TouchDown, at, 1 + i);
            post(InputEvent::Type::TouchUp, at, 1 + i);
        }
        post(InputEvent::Type::MouseMove, {700, 400});
        world.StepFrames(1);
    };
    for (int i = 0; i < 3; ++i)
        burst();

    counting_allocator::Scope scope;
    for (int i = 0; i < 10; ++i)
        burst();
    const long allocations = scope.Stop();
    EXPECT_EQ(allocations, 0);
    // The warm-up bursts count as well: 3 + 10 = 13 bursts of 12 clicks, 156 in all. A lost or
    // merged press would lower the sum.
    EXPECT_EQ(left->clicks + right->clicks, 13 * 12);
}

} // namespace
