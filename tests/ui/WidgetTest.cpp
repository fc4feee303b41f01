/*
 * Drives sliders, toggles, buttons and a joystick with simulated pointer input and checks their
 * values, events and visuals. A pointer change is followed by a stepped frame before its effect is
 * read, so input and UI updates have run by then. Listeners append to a vector, which lets a test
 * check both what was reported and that silent changes reported nothing. Pixel positions are
 * chosen so that the expected values follow from simple fractions of a widget's size.
 */
#include "EventFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VirtualJoystick.h"

namespace {

using namespace engine;

struct WidgetTest : EventFixture {};

// The initialisers build on one another, so the declaration order matters: the areas need the
// track, and the fill and handle need their areas.
struct SliderFixture : WidgetTest {
    // A 200-wide track at pixels (100..300, 0..20) with a fill and a handle.
    Image& track = MakeImage("Track", root, {100, 0}, {200, 20});
    RectTransform& fillArea = MakeStretched("FillArea", track.rectTransform());
    RectTransform& fill = MakeStretched("Fill", fillArea);
    RectTransform& handleArea = MakeStretched("HandleArea", track.rectTransform());
    RectTransform& handle = MakeRect("Handle", &handleArea, {10, 0});
    Slider* slider = track.gameObject().AddComponent<Slider>();
    std::vector<float> changes;

    // The listener is attached after the fill and handle are wired, so changes made during that
    // setup are not recorded. It captures this, which holds because the slider is used only while
    // the fixture lives.
    SliderFixture() {
        handle.gameObject().AddComponent<Image>();
        slider->SetFillRect(&fill);
        slider->SetHandleRect(&handle);
        slider->onValueChanged().AddListener([this](float v) { changes.push_back(v); });
    }
    // Anchors at opposite corners with a zero size delta make the rect match its parent. The
    // slider then shows its value by moving anchors, which the tests read back.
    RectTransform& MakeStretched(const std::string& name, RectTransform& parent) {
        RectTransform& rt = MakeRect(name, &parent);
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({1, 1});
        rt.SetSizeDelta({0, 0});
        return rt;
    }
};

TEST_F(SliderFixture, SetWithoutNotifyClampsRoundsAndMovesTheVisualsSilently) {
    slider->SetMinValue(0.01f);
    slider->SetMaxValue(0.5f);
    // Changing the range can clamp the current value and notify, so the record is emptied before
    // the silent set is checked.
    changes.clear();
    slider->SetValueWithoutNotify(0.7f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 1.0f);
    // The visuals follow the position within the range, not the raw value: (0.255 - 0.01) / (0.5 -
    // 0.01) = 0.5.
    slider->SetValue(0.255f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0], 0.255f);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(handle.anchorMin().x, 0.5f);
    slider->SetValue(0.255f); // no change, no event
    EXPECT_EQ(changes.size(), 1u);

    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    changes.clear();
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(changes, (std::vector<float>{4.0f}));
}

TEST_F(SliderFixture, PressingAndDraggingTheTrackSetsTheValue) {
    // Dragging has to work while game time is stopped. The scale is global, so it is restored at
    // the end; the checks between are EXPECTs, which let a failing run still reach that line.
    Time::SetTimeScale(0.0f);
    pointer.Press({150, 10}); // a quarter along the track
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    pointer.MoveTo({250, 10});
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // (900 - 100) / 200 gives 4, which is clamped to 1.
    pointer.MoveTo({900, 10}); // past the end
    world.StepFrames(1);
    pointer.Release();
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // Three entries for four steps: the release itself reports no change.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    Time::SetTimeScale(1.0f);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndCanBeSetSilently) {
    Image& box = MakeImage("Toggle", root, {0, 0}, {50, 50});
    Image& check = MakeImage("Check", box.rectTransform(), {0, 0}, {50, 50});
    // The check mark covers the whole box, so it is kept out of hit testing and the tap lands on
    // the box.
    check.SetRaycastTarget(false);
    auto* toggle = box.gameObject().AddComponent<Toggle>();
    toggle->SetGraphic(&check);
    std::vector<bool> changes;
    toggle->onValueChanged().AddListener([&](bool on) { changes.push_back(on); });
    EXPECT_TRUE(toggle->isOn());
    Tap({25, 25});
    EXPECT_FALSE(toggle->isOn());
    world.StepFrames(10); // the check mark fades out
    EXPECT_FLOAT_EQ(check.rendererColor().a, 0.0f);
    toggle->SetIsOnWithoutNotify(true);
    // Only the tap was reported; the silent set left no entry.
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    toggle->SetInteractable(false);
    Tap({25, 25});
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(WidgetTest, ColourTintFollowsPressAndCanvasGroupInteraction) {
    Image& image = MakeImage("Button", root, {0, 0}, {100, 100});
    auto* button = image.gameObject().AddComponent<Button>();
    ColorBlock colors;
    // With no fade, the tint reaches its target within the single frame stepped after a state
    // change.
    colors.fadeDuration = 0.0f;
    button->SetColors(colors);
    pointer.Press({50, 50});
    world.StepFrames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(image.rendererColor(), colors.pressedColor);
    pointer.Release();
    world.StepFrames(1);
    EXPECT_EQ(image.rendererColor(), colors.normalColor);
    EXPECT_EQ(image.color(), Color::White()); // the tint never touches the designer colour

    // A canvas group switched off above is picked up before the next render.
    image.gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    world.StepFrames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(image.rendererColor(), colors.disabledColor);
}

TEST_F(WidgetTest, JoystickDragsReleasesAndRecentresOnASyntheticRelease) {
    // The centre is {100, 100} and the radius 100, so a pointer offset divided by 100 gives the
    // direction.
    Image& bg = MakeImage("Joystick", root, {0, 0}, {200, 200});
    RectTransform& knob = MakeRect("Knob", &bg.rectTransform(), {40, 40});
    auto* stick = bg.gameObject().AddComponent<VirtualJoystick>();
    stick->SetHandle(&knob);
    stick->SetDeadZone(0.1f);

    pointer.Press({150, 100}); // half a radius to the right of the centre
    world.StepFrames(1);
    // Exactly 0.5 shows that the dead zone cuts off small input without rescaling the rest;
    // rescaling would give (0.5 - 0.1) / 0.9, about 0.44.
    EXPECT_TRUE(PointIs(stick->Direction(), {0.5f, 0}));
    EXPECT_TRUE(PointIs(knob.anchoredPosition(), {50, 0}));
    pointer.MoveTo({100, 400}); // far above: clamped to length 1
    world.StepFrames(1);
    EXPECT_TRUE(PointIs(stick->Direction(), {0, 1}));
    // An offset of 5 is a length of 0.05, below the 0.1 limit.
    pointer.MoveTo({105, 100}); // inside the dead zone
    world.StepFrames(1);
    EXPECT_TRUE(PointIs(stick->Direction(), {0, 0}));
    pointer.MoveTo({0, 100});
    world.StepFrames(1);
    EXPECT_TRUE(PointIs(stick->Direction(), {-1, 0}));

    // The movement lock: a fresh event's release recentres, then the stick is switched off.
    PointerEventData synthetic(EventSystem::current());
    // Execute returns true when a handler took the event. It is sent while the stick is still
    // enabled and recentres it although the real pointer remains down.
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerUpHandler>(&stick->gameObject(), synthetic));
    stick->SetEnabled(false);
    EXPECT_TRUE(PointIs(stick->Direction(), {0, 0}));
    EXPECT_TRUE(PointIs(knob.anchoredPosition(), {0, 0}));
    pointer.MoveTo({200, 100}); // the finger is still down: ignored while off
    world.StepFrames(1);
    EXPECT_TRUE(PointIs(stick->Direction(), {0, 0}));
    // The real release arrives while the stick is off, so the press after re-enabling starts a new
    // drag.
    pointer.Release();
    world.StepFrames(1);

    stick->SetEnabled(true);
    pointer.Press({100, 150});
    world.StepFrames(1);
    EXPECT_TRUE(PointIs(stick->Direction(), {0, 0.5f}));
    pointer.Release();
    world.StepFrames(1);
    EXPECT_TRUE(PointIs(stick->Direction(), {0, 0}));
}

} // namespace
