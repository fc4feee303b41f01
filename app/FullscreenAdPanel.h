#pragma once

#include "app/FullscreenAdCountdown.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class InputSystem;
class Text;
} // namespace engine

namespace app {

// The full-screen ad as the windowed game shows it: a canvas above every other ("FullscreenAd") whose
// backdrop covers the screen and takes every pointer, so nothing of the game below is touched; the format's
// title, the seconds left, and a close button ("FullscreenAd/Panel/Close") that works once the countdown has
// run out; a rewarded ad also has a skip button ("FullscreenAd/Panel/Skip", bottom centre) while it counts
// down, which closes it at once without its reward. Tapping the backdrop is a click on the ad. While enabled it holds the game's input reads off
// (keys, mouse look, touches read as nothing), as a phone's full-screen ad takes all input; the UI's pointers
// still reach the panel. The object survives scene switches and destroys itself once the ad is closed.
// Main thread only.
class FullscreenAdPanel final : public engine::Component {
public:
    // The highest order a canvas takes: above every canvas of the game, the house ad's (32000) included.
    static constexpr int kSortingOrder = 32767;

    explicit FullscreenAdPanel(FullscreenAdCountdown countdown) : _countdown(std::move(countdown)) {}

    // Builds the panel for one shown ad in the current World.
    [[nodiscard]] static FullscreenAdPanel* Create(FullscreenAdCountdown countdown);

    [[nodiscard]] const FullscreenAdCountdown& Countdown() const { return _countdown; }
    [[nodiscard]] engine::Button* CloseButton() const { return _close.Get(); }
    // Null for an interstitial or app-open ad.
    [[nodiscard]] engine::Button* SkipButton() const { return _skip.Get(); }
    [[nodiscard]] engine::Text* CountdownText() const { return _seconds.Get(); }

    // Follows the SDK's countdown: the seconds shown, the close button's state; goes away when the ad closed.
    // Allocates only when the shown second changes.
    void Update() override;
    // After every Update: a cursor the game locked for mouse look could not reach the close button, so it is
    // free while the ad is up (the game locks it again on its next click after the ad).
    void LateUpdate() override;
    // The hold on the World's input system (when it has one) is taken here and let go in OnDisable, which
    // every way of going away passes through: the close, the ad ending, a destroy mid-ad, the World's end.
    void OnEnable() override;
    void OnDisable() override;
    // Gone while the ad is still open (its world ends, someone destroyed it): the ad is closed with it.
    void OnDestroy() override;

private:
    void Build();
    void Refresh();
    void OnClose();
    void OnSkip();
    void OnTapAd();

    FullscreenAdCountdown _countdown;
    engine::Ref<engine::Button> _close;
    engine::Ref<engine::Button> _skip;
    engine::Ref<engine::Text> _seconds;
    int _shownSeconds = -1;
    // Not owned: a system of the panel's World, which outlives every object in it.
    engine::InputSystem* _heldInput = nullptr;
};

} // namespace app
