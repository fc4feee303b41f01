/*
 * Draws one shown ad and turns presses into calls on its FullscreenAdCountdown. Create makes the
 * root and the panel, Build adds the children and binds the buttons, and Refresh, run by Build and
 * then by each Update, copies the countdown into the text and buttons or destroys the object once
 * the ad is closed. Closing works from both ends: OnClose and OnSkip tell the countdown and then
 * destroy the object, while a destroy from elsewhere reaches OnDestroy, which closes the ad.
 */
#include "app/FullscreenAdPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace app {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

constexpr Color kBackdrop{0.04f, 0.04f, 0.07f, 1.0f}; // opaque: the ad hides the game
constexpr Color kCloseFace{0.92f, 0.92f, 0.92f, 1.0f};
constexpr Color kCloseLabel{0.08f, 0.08f, 0.08f, 1.0f};
constexpr Color kNetworkLabel{0.65f, 0.65f, 0.7f, 1.0f};

RectTransform& AddChild(const char* name, RectTransform& parent) {
    engine::GameObject* object = engine::GameObject::CreateWith<RectTransform>(name);
    auto& rect = static_cast<RectTransform&>(object->transform());
    rect.SetParent(&parent, false);
    return rect;
}

// Anchors on the parent's opposite corners with no size delta make the rect as large as the
// parent, also after the parent is resized.
void Stretch(RectTransform& rect) {
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// Pinned to one point of the parent (anchor and pivot alike), `offset` away from it.
void Pin(RectTransform& rect, Vector2 anchor, Vector2 offset, Vector2 size) {
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
}

engine::Text& AddLabel(RectTransform& rect, std::string text, int size, Color color) {
    auto* label = rect.gameObject().AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(TextAnchor::MiddleCenter);
    return *label;
}

} // namespace

FullscreenAdPanel* FullscreenAdPanel::Create(FullscreenAdCountdown countdown) {
    engine::GameObject* root = engine::GameObject::CreateWith<RectTransform>("FullscreenAd");
    engine::DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    // The close button needs an event system; in a scene without one the panel brings its own.
    if (!engine::EventSystem::current())
        root->AddComponent<engine::EventSystem>();
    auto* panel = root->AddComponent<FullscreenAdPanel>(std::move(countdown));
    // Build parents its children to transform(), so it has to follow AddComponent, which attaches
    // the panel to the root.
    panel->Build();
    return panel;
}

void FullscreenAdPanel::Build() {
    RectTransform& backdrop = AddChild("Panel", static_cast<RectTransform&>(transform()));
    Stretch(backdrop);
    backdrop.gameObject().AddComponent<engine::Image>()->SetColor(kBackdrop);
    // The backdrop is the ad itself: it takes every pointer (so the game below gets none) and a tap on it is
    // a click on the ad.
    auto* tap = backdrop.gameObject().AddComponent<engine::Button>();
    tap->SetTransition(engine::Selectable::Transition::None);
    tap->onClick().AddListener(this, &FullscreenAdPanel::OnTapAd);

    // Below the close button's row, so a narrow window does not put the button over the title.
    RectTransform& title = AddChild("Title", backdrop);
    // Offsets run upward, so -72 means 72 units below the top. The title covers 72 to 128 and the
    // network name follows from 128 to 160, while the close button ends at 16 + 48 = 64.
    Pin(title, {0.5f, 1.0f}, {0, -72}, {640, 56});
    AddLabel(title, std::string(_countdown.Title()), 40, Color::White());
    RectTransform& network = AddChild("Network", backdrop);
    Pin(network, {0.5f, 1.0f}, {0, -128}, {640, 32});
    AddLabel(network, _countdown.View().NetworkName, 20, kNetworkLabel);

    RectTransform& seconds = AddChild("Countdown", backdrop);
    Pin(seconds, {0.5f, 0.5f}, {0, 0}, {240, 120});
    _seconds = &AddLabel(seconds, {}, 96, Color::White());

    RectTransform& close = AddChild("Close", backdrop);
    Pin(close, {1.0f, 1.0f}, {-16, -16}, {120, 48});
    close.gameObject().AddComponent<engine::Image>()->SetColor(kCloseFace);
    auto* button = close.gameObject().AddComponent<engine::Button>();
    button->onClick().AddListener(this, &FullscreenAdPanel::OnClose);
    _close = button;
    RectTransform& label = AddChild("Label", close);
    Stretch(label);
    AddLabel(label, "Close", 24, kCloseLabel);

    // Decided once, from the values the countdown read last. A rewarded ad with no time left gets
    // no skip button, and _skip stays empty.
    if (_countdown.CanSkip()) {
        RectTransform& skip = AddChild("Skip", backdrop);
        Pin(skip, {0.5f, 0.0f}, {0, 96}, {200, 48});
        skip.gameObject().AddComponent<engine::Image>()->SetColor(kCloseFace);
        auto* skipButton = skip.gameObject().AddComponent<engine::Button>();
        skipButton->onClick().AddListener(this, &FullscreenAdPanel::OnSkip);
        _skip = skipButton;
        RectTransform& skipLabel = AddChild("Label", skip);
        Stretch(skipLabel);
        AddLabel(skipLabel, "Skip (no reward)", 20, kCloseLabel);
    }

    // Fills in the first values before the first Update; an ad that has closed by now has its
    // panel destroyed from here.
    Refresh();
}

void FullscreenAdPanel::Update() {
    Refresh();
}

void FullscreenAdPanel::Refresh() {
    _countdown.Refresh();
    // Also true once this panel has sent its own close, since IsOpen looks at _closeSent as well
    // as at the SDK's answer.
    if (!_countdown.IsOpen()) {
        gameObject().world().Destroy(&gameObject());
        return;
    }
    // Rounded up, 4001 ms shows 5 and 1 ms still shows 1. _shownSeconds starts at -1, so the first
    // pass sets the text even for 0, which is shown as an empty string.
    const int seconds = _countdown.SecondsLeft();
    if (seconds != _shownSeconds) {
        _shownSeconds = seconds;
        if (engine::Text* text = _seconds.Get())
            text->SetText(seconds > 0 ? std::to_string(seconds) : std::string());
    }
    if (engine::Button* close = _close.Get())
        close->SetInteractable(_countdown.CanClose());
    // Once the countdown ran out the close button takes over: the reward is earned.
    if (engine::Button* skip = _skip.Get(); skip && !_countdown.CanSkip() && skip->gameObject().activeSelf())
        skip->gameObject().SetActive(false);
}

void FullscreenAdPanel::LateUpdate() {
    // Tested each frame rather than once in OnEnable, because an Update of the game may lock the
    // cursor again while the ad is up.
    if (engine::Cursor::lockState() != engine::CursorLockMode::None)
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
}

// TryClose sets _closeSent before the destroy, so the Abandon in OnDestroy finds nothing left to
// do and the SDK gets a single Close.
void FullscreenAdPanel::OnClose() {
    // An inactive button ignores clicks already; this also holds for a call made in code.
    if (_countdown.TryClose())
        gameObject().world().Destroy(&gameObject());
}

void FullscreenAdPanel::OnSkip() {
    // Works only while time is left: a press that comes after the countdown was read as 0 gets
    // false, and the panel stays for the close button.
    if (_countdown.TrySkip())
        gameObject().world().Destroy(&gameObject());
}

void FullscreenAdPanel::OnTapAd() {
    // Leaves the panel up; once a close was sent, Click does nothing.
    _countdown.Click();
}

void FullscreenAdPanel::OnEnable() {
    // A hold already taken is not taken again, so each SuspendGameReads is matched by one
    // ResumeGameReads.
    if (_heldInput)
        return;
    _heldInput = gameObject().world().GetSystem<engine::InputSystem>();
    if (_heldInput)
        _heldInput->SuspendGameReads();
}

void FullscreenAdPanel::OnDisable() {
    if (_heldInput)
        _heldInput->ResumeGameReads();
    // Cleared so that a second disable releases nothing and a later enable takes a new hold.
    _heldInput = nullptr;
}

void FullscreenAdPanel::OnDestroy() {
    _countdown.Abandon();
}

} // namespace app
