#pragma once

#include "sdk/ads/BannerColor.h"
#include "sdk/ads/BannerPosition.h"

#include <map>
#include <string>

namespace sdk::ads {

// A snapshot of one created banner: what the game asked for and what the SDK did. The desktop window draws
// the banner from it; tests check the calls that reached the SDK.
struct BannerState {
    BannerPosition Position = BannerPosition::BottomCenter;
    float Width = 320;
    BannerColor BackgroundColor;
    std::map<std::string, std::string> ExtraParameters;
    std::string Placement;
    bool AutoRefresh = true;
    bool Shown = false;
    bool Loaded = false;
    int Loads = 0; // completed load attempts, refreshes included
};

} // namespace sdk::ads
