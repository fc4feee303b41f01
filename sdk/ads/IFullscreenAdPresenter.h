#pragma once

#include "sdk/ads/FullscreenAdHandle.h"
#include "sdk/ads/FullscreenAdView.h"

namespace sdk::ads {

// Covers the game while a full-screen ad is shown. The SDK does not draw: the windowed app implements this with
// its UI (app::WindowedAdPresenter: a full-screen panel with a countdown from handle.RemainingMs() and a close
// button calling handle.Close()); HeadlessFullscreenAdPresenter is the default. Show is called on the ad SDK's thread and must not block;
// a UI presenter hands the work to the main thread itself.
class IFullscreenAdPresenter {
public:
    virtual ~IFullscreenAdPresenter() = default;
    virtual void Show(const FullscreenAdView& ad, FullscreenAdHandle handle) = 0;
};

} // namespace sdk::ads
