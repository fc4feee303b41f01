#pragma once

namespace sdk::ads {

// Banner background, components 0 to 1.
struct BannerColor {
    float R = 0;
    float G = 0;
    float B = 0;
    float A = 0;
    friend bool operator==(const BannerColor&, const BannerColor&) = default;
};

} // namespace sdk::ads
