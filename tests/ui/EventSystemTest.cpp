/*
 * Plays touches and mouse moves into a UI world and checks which objects receive which pointer
 * events, and in what order. Recorded objects append lines such as "Panel:down" to one shared log,
 * so comparing the log with an expected list checks both delivery and order. Input takes effect
 * when a frame is stepped, so a test that presses, moves and releases by hand steps a frame after
 * each action. Several tests tap repeatedly in one world, and objects, listeners and switches set
 * earlier stay in force for the later taps.
 */
#include "EventFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

struct EventSystemTest : EventFixture {};

TEST_F(EventSystemTest, TapDeliversDownUpClickAndBubblesToTheNearestHandler) {
    Image& panel = MakeImage("Panel", root, {100, 100}, {300, 200});
    // Positions are lower-left corners in canvas coordinates, even for nested images: the label
    // covers 150 to 200 on both axes, so (160, 160) lies inside it and inside the panel.
    Image& label = MakeImage("Label", panel.rectTransform(), {150, 150}, {50, 50});
    Record(panel);
    Tap({160, 160}); // on the label, which has no handlers: the panel gets them
    EXPECT_EQ(log, (Log{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));
    EXPECT_EQ(events->GetPointerData(0), nullptr); // a lifted touch is forgotten

    // The same tap is repeated once the label has handlers too. Without clearing the log, the
    // first tap's five lines would stand in front of the expected list.
    log.clear();
    Record(label);
    Tap({160, 160});
    // Enter and exit go to the whole chain; press and click to the nearest handler only.
    EXPECT_EQ(log, (Log{"Label:enter", "Panel:enter", "Label:down", "Label:up", "Label:click", "Label:exit",
                        "Panel:exit"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereGivesUpButNoClick) {
    Record(MakeImage("A", root, {0, 0}, {100, 100}));
    Record(MakeImage("B", root, {200, 0}, {100, 100}));
    pointer.Press({50, 50});
    world.StepFrames(1);
    // The release carries its own position, so the pointer arrives over B in the same frame in
    // which it lifts. That is why B logs no enter although it is the object under the touch at the
    // end.
    pointer.Release({250, 50});
    world.StepFrames(1);
    // The touch lifts over B: A gets its up, nobody a click, and the lifted touch leaves.
    EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:up", "A:exit"}));
}

// LowTop is a later sibling of Low, so it wins between those two at (50, 50), where all three
// images overlap. The cases then vary the sorting order of the separate canvas that holds High.
TEST_F(EventSystemTest, TopmostHitFollowsCanvasSortingAndSiblingOrder) {
    Canvas& upper = MakeCanvas("Upper", 5);
    Record(MakeImage("Low", root, {0, 0}, {200, 200}));
    Record(MakeImage("High", *upper.rectTransform(), {0, 0}, {200, 200}));
    Image& lowTop = MakeImage("LowTop", root, {0, 0}, {100, 100});
    Record(lowTop);

    struct Case {
        const char* name;
        int upperOrder;
        bool lift; // a nested canvas on LowTop that overrides sorting with order 10
        const char* expected;
    };
    const Case cases[] = {
        {"higher sorting order wins", 5, false, "High"},
        {"lower sorting order loses to the root canvas", -1, false, "LowTop"},
        {"a lifted card beats a higher canvas", 5, true, "LowTop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        upper.SetSortingOrder(c.upperOrder);
        // The added canvas is not removed again, so the case that lifts has to stay last in the
        // table. Its order 10 beats the 5 of the upper canvas, though LowTop's parent canvas loses
        // to that same 5.
        if (c.lift && !lowTop.gameObject().GetComponent<Canvas>()) {
            auto* lifted = lowTop.gameObject().AddComponent<Canvas>();
            lifted->SetOverrideSorting(true);
            lifted->SetSortingOrder(10);
        }
        log.clear();
        Tap({50, 50});
        ASSERT_FALSE(log.empty());
        // A tap ends with click and then exit, so the click is the second line from the end. The
        // assertion above stops an empty log from making this unsigned index wrap around.
        EXPECT_EQ(log[log.size() - 2], std::string(c.expected) + ":click");
    }
    // Outside LowTop but inside both big images: order decides between Low and High.
    log.clear();
    // The last case left the upper canvas at order 5, so High is expected. LowTop ends at 100 on
    // both axes and cannot take this tap, whatever its lifted canvas says.
    Tap({150, 150});
    EXPECT_NE(std::find(log.begin(), log.end(), "High:click"), log.end());
}

TEST_F(EventSystemTest, CanvasGroupsAndBlockersDecideWhatPointersReach) {
    Image& below = MakeImage("Below", root, {0, 0}, {200, 200});
    Record(below);
    RectTransform& overlay = MakeRect("Overlay", &root, {1000, 500});
    auto* group = overlay.gameObject().AddComponent<CanvasGroup>();
    Image& top = MakeImage("Top", overlay, {0, 0}, {200, 200});
    Record(top);

    // Names the object that got the click of a tap at (100, 100), by cutting the log line at its
    // colon: "Top:click" gives "Top". An object without recorded handlers leaves no click line, so
    // hitting it gives "none", just as hitting nothing would.
    auto hitName = [&]() -> std::string {
        log.clear();
        Tap({100, 100});
        for (const std::string& line : log)
            if (line.ends_with(":click"))
                return line.substr(0, line.find(':'));
        return "none";
    };
    EXPECT_EQ(hitName(), "Top");
    group->SetBlocksRaycasts(false); // the overlay lets pointers through
    EXPECT_EQ(hitName(), "Below");
    group->SetBlocksRaycasts(true);
    // With the group blocking again, switching off the raycast target of the single image has the
    // same effect: the pointer goes through to Below. It stays off for the rest of the test.
    top.SetRaycastTarget(false);
    EXPECT_EQ(hitName(), "Below");

    // A transparent full-screen image stops everything under it.
    RectTransform& blockerRect = MakeRect("Blocker", &root);
    // Anchors at opposite corners with a zero size delta stretch the rect over its whole parent,
    // so it follows the canvas size without naming it.
    blockerRect.SetAnchorMin({0, 0});
    blockerRect.SetAnchorMax({1, 1});
    blockerRect.SetSizeDelta({0, 0});
    auto* blocker = blockerRect.gameObject().AddComponent<Image>();
    blocker->SetColor(Color::Clear());
    EXPECT_EQ(hitName(), "none");
    // A result of "none" alone could also mean that nothing was hit. The direct raycast near the
    // far corner proves that the blocker itself is found there, although its colour is fully
    // transparent.
    EXPECT_TRUE(events->RaycastTop({999, 499}).gameObject == &blocker->gameObject());
    blockerRect.gameObject().SetActive(false);
    EXPECT_EQ(hitName(), "Below");
}

// The two methods add different amounts, so one total tells which of them ran: 101 means both ran
// once, 100 means just the second.
struct ClickCounter : Component {
    int clicks = 0;
    void OnClick() { ++clicks; }
    void OnOtherClick() { clicks += 100; }
};

TEST_F(EventSystemTest, ButtonClicksAtTimeScaleZeroAndListenersAreRemovedByIdentity) {
    Image& image = MakeImage("Button", root, {0, 0}, {100, 100});
    auto* button = image.gameObject().AddComponent<Button>();
    auto* a = GameObject::Create("A")->AddComponent<ClickCounter>();
    auto* b = GameObject::Create("B")->AddComponent<ClickCounter>();
    button->onClick().AddListener(a, &ClickCounter::OnClick);
    button->onClick().AddListener(b, &ClickCounter::OnClick);
    button->onClick().AddListener(a, &ClickCounter::OnOtherClick);
    int lambdaCalls = 0;
    // A lambda has no object and method to be recognised by, so the returned id is kept to remove
    // it later.
    const auto id = button->onClick().AddListener([&] { ++lambdaCalls; });

    Time::SetTimeScale(0.0f);
    Tap({50, 50});
    EXPECT_EQ(a->clicks, 101);
    EXPECT_EQ(b->clicks, 1);
    EXPECT_EQ(lambdaCalls, 1);

    // Removal matches object and method together. It must leave b's OnClick and a's OnOtherClick
    // in place, so the next tap adds 1 to b and 100 to a.
    button->onClick().RemoveListener(a, &ClickCounter::OnClick);
    button->onClick().RemoveListener(id);
    Tap({50, 50});
    EXPECT_EQ(a->clicks, 201); // only its other method is left
    EXPECT_EQ(b->clicks, 2);
    EXPECT_EQ(lambdaCalls, 1);

    // The frame lets the destruction finish before the next tap. The listener on b was never
    // removed, so the button still has to pass over it and reach a.
    Destroy(&b->gameObject());
    world.StepFrames(1);
    Tap({50, 50}); // a destroyed listener is skipped
    EXPECT_EQ(a->clicks, 301);

    struct Case {
        const char* name;
        bool interactable, enabled, groupInteractable;
        int expectedClicks;
    };
    auto* group = image.gameObject().AddComponent<CanvasGroup>();
    for (const Case& c : {Case{"not interactable", false, true, true, 0}, Case{"disabled", true, false, true, 0},
                          Case{"group not interactable", true, true, false, 0}, Case{"all on", true, true, true, 100}}) {
        SCOPED_TRACE(c.name);
        button->SetInteractable(c.interactable);
        button->SetEnabled(c.enabled);
        group->SetInteractable(c.groupInteractable);
        // The counter runs on from the earlier taps, so each case compares the difference. A
        // working click adds 100, since OnOtherClick is the one listener left on a.
        const int before = a->clicks;
        Tap({50, 50});
        EXPECT_EQ(a->clicks - before, c.expectedClicks);
    }
    // The time scale is global state and would otherwise stay at zero for tests that run later in
    // the same process.
    Time::SetTimeScale(1.0f);
}

TEST_F(EventSystemTest, DragBeyondTheThresholdTakesThePressFromAnotherObject) {
    Image& list = MakeImage("List", root, {0, 0}, {400, 400});
    Image& item = MakeImage("Item", list.rectTransform(), {0, 0}, {100, 100});
    // The list drags; the item only takes presses and clicks.
    struct Dragger : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        // A local struct cannot reach the fixture's members, so the log is handed over as a
        // pointer right after the component is added.
        std::vector<std::string>* log = nullptr;
        void OnBeginDrag(PointerEventData&) override { log->push_back("List:begin"); }
        void OnDrag(PointerEventData& e) override { log->push_back("List:drag " + std::to_string(int(e.delta.x))); }
        void OnEndDrag(PointerEventData&) override { log->push_back("List:end"); }
    };
    list.gameObject().AddComponent<Dragger>()->log = &log;
    struct Presser : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
        std::vector<std::string>* log = nullptr;
        void OnPointerDown(PointerEventData&) override { log->push_back("Item:down"); }
        void OnPointerUp(PointerEventData&) override { log->push_back("Item:up"); }
        void OnPointerClick(PointerEventData&) override { log->push_back("Item:click"); }
    };
    item.gameObject().AddComponent<Presser>()->log = &log;

    pointer.Press({50, 50});
    world.StepFrames(1);
    pointer.MoveTo({55, 50}); // under the 10-pixel threshold
    world.StepFrames(1);
    // Now 20 pixels from the press, so the drag begins and the item gets its up early, before the
    // first drag event. The delta counts from the previous frame, not from the press: 70 - 55 =
    // 15, then 80 - 70 = 10. Having lost the press, the item gets no click on release.
    pointer.MoveTo({70, 50});
    world.StepFrames(1);
    pointer.MoveTo({80, 50});
    world.StepFrames(1);
    pointer.Release();
    world.StepFrames(1);
    EXPECT_EQ(log, (Log{"Item:down", "List:begin", "Item:up", "List:drag 15", "List:drag 10", "List:end"}));
}

TEST_F(EventSystemTest, MouseHoverEntersAndExitsOnlyWhatChanged) {
    Image& panel = MakeImage("Panel", root, {0, 0}, {400, 400});
    Image& left = MakeImage("Left", panel.rectTransform(), {0, 0}, {100, 100});
    Image& right = MakeImage("Right", panel.rectTransform(), {200, 0}, {100, 100});
    Record(panel);
    Record(left);
    Record(right);
    pointer.MoveTo({50, 50}, -1);
    world.StepFrames(1);
    // Moving from Left to Right stays inside their common parent, so the panel logs neither exit
    // nor enter. The last move, to (900, 450), leaves the 400 x 400 panel as well, and exits run
    // from child to parent.
    pointer.MoveTo({250, 50}, -1);
    world.StepFrames(1);
    pointer.MoveTo({900, 450}, -1);
    world.StepFrames(1);
    EXPECT_EQ(log, (Log{"Left:enter", "Panel:enter", "Left:exit", "Right:enter", "Right:exit", "Panel:exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, HandlersThatDestroyOrDisableDuringDeliveryAreSafe) {
    Image& image = MakeImage("Target", root, {0, 0}, {100, 100});
    auto* button = image.gameObject().AddComponent<Button>();
    // The Ref can be asked after the tap whether its object still exists, which a plain reference
    // could not answer.
    const Ref<GameObject> target(&image.gameObject());
    // The click listener destroys the object that is delivering the click and switches off the
    // event system that sent it, so both vanish in the middle of a delivery.
    button->onClick().AddListener([&] {
        Destroy(target.Get());
        events->SetEnabled(false);
    });
    Tap({50, 50});
    EXPECT_FALSE(target);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap({50, 50}); // nothing left to deliver to, nothing to deliver with
}

} // namespace
