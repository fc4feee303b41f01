#pragma once

#include "sdk/ads/FullscreenAdHandle.h"
#include "sdk/ads/FullscreenAdView.h"

#include <cstdint>
#include <string_view>

namespace app {

// What the full-screen ad panel shows and allows, apart from drawing it: the title, the whole seconds left
// on the SDK's countdown, and whether the close button works yet. Time is the SDK's clock, read through the
// handle, so the panel counts what the SDK counts whatever the game's time scale. Main thread (the handle
// is thread-safe; the cached values here are not).
class FullscreenAdCountdown {
public:
    FullscreenAdCountdown(sdk::ads::FullscreenAdView view, sdk::ads::FullscreenAdHandle handle);

    // Re-reads the SDK's countdown; once a frame. Cost: two short locks on the SDK's state, no allocation.
    void Refresh();

    [[nodiscard]] const sdk::ads::FullscreenAdView& View() const { return _view; }
    // "Interstitial ad", "Rewarded ad", "App-open ad".
    [[nodiscard]] std::string_view Title() const;
    // Whole seconds left, rounded up: 1 until the very end, 0 once the close button works.
    [[nodiscard]] int SecondsLeft() const;
    // The SDK still shows the ad and no close was sent (as of the last Refresh).
    [[nodiscard]] bool IsOpen() const { return _open && !_closeSent; }
    // The countdown ran out: the close button works.
    [[nodiscard]] bool CanClose() const { return IsOpen() && _remainingMs == 0; }

    // A rewarded ad still counting down can be skipped, as on a phone: closed at once, its reward lost.
    [[nodiscard]] bool CanSkip() const {
        return IsOpen() && _remainingMs > 0 && _view.Format == sdk::ads::AdFormat::Rewarded;
    }
    // The skip button: tells the SDK once to close the ad before its countdown ran out (no reward).
    bool TrySkip();
    // The close button. Before the countdown ran out it does nothing and answers false (the button is
    // inactive then); after it, it tells the SDK once, which then sends the reward, resume and hidden
    // callbacks from its own thread.
    bool TryClose();
    // The player tapped the ad itself; the SDK answers with its clicked callback.
    void Click();
    // The panel goes away while the ad is still open (its object destroyed): closes the ad at once, so the
    // SDK is not left showing an ad nobody can close. Nothing when it was closed already.
    void Abandon();

private:
    sdk::ads::FullscreenAdView _view;
    sdk::ads::FullscreenAdHandle _handle;
    std::int64_t _remainingMs = 0;
    bool _open = false;
    bool _closeSent = false;
};

} // namespace app
