#pragma once

#include "sdk/ads/AdFormat.h"

#include <cstdint>
#include <string>

namespace sdk::ads {

// What a presenter needs to cover the game with one full-screen ad.
struct FullscreenAdView {
    AdFormat Format = AdFormat::Interstitial;
    std::string AdUnitId;
    std::string Placement;
    std::string NetworkName;
    std::int64_t DurationMs = 0; // the countdown before the close button (or the headless close)
};

} // namespace sdk::ads
