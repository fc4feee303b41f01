#pragma once

#include "sdk/ads/BannerColor.h"
#include "sdk/ads/BannerPosition.h"

namespace sdk::ads {

// What a banner on screen looks like, as the desktop window draws it: where, how wide, which colour.
struct BannerView {
    BannerPosition Position = BannerPosition::BottomCenter;
    float Width = 320;
    BannerColor BackgroundColor;
    friend bool operator==(const BannerView&, const BannerView&) = default;
};

} // namespace sdk::ads
