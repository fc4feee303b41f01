#pragma once

#include "sdk/ads/IFullscreenAdPresenter.h"

namespace sdk::ads {

// No window: the ad closes by itself once its duration has passed on the SDK clock.
class HeadlessFullscreenAdPresenter final : public IFullscreenAdPresenter {
public:
    void Show(const FullscreenAdView& ad, FullscreenAdHandle handle) override { handle.CloseAfter(ad.DurationMs); }
};

} // namespace sdk::ads
